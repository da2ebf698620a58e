// Our graphics library: the BGI-style operations the game calls, on an indexed
// 16-colour framebuffer in memory. Pure C++; a backend shows the framebuffer.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

// Error codes, as graphresult reports them.
enum GraphError : int {
  grOk = 0,
  grNoInitGraph = -1,
  grNotDetected = -2,
  grFileNotFound = -3,
  grInvalidDriver = -4,
  grNoLoadMem = -5,
  grNoScanMem = -6,
  grNoFloodMem = -7,
  grFontNotFound = -8,
  grNoFontMem = -9,
  grInvalidMode = -10,
  grError = -11,
  grIOerror = -12,
  grInvalidFont = -13,
  grInvalidFontNum = -14,
  grInvalidVersion = -18,
};

// Drivers and modes that autodetection can pick.
enum GraphDriverId : int { Detect = 0, CGA = 1, EGA = 3, VGA = 9 };
enum GraphModeId : int { CGAHi = 4, EGAHi = 1, VGAHi = 2 };

enum FontId : int { DefaultFont = 0, TriplexFont = 1, SmallFont = 2, SansSerifFont = 3 };
enum TextDirection : int { HorizDir = 0, VertDir = 1 };
enum TextJustify : int { LeftText = 0, CenterText = 1, RightText = 2, BottomText = 0, TopText = 2 };
enum FillPattern : int { EmptyFill = 0, SolidFill = 1 };
enum LineStyle : int { SolidLn = 0 };
enum LineThickness : int { NormWidth = 1, ThickWidth = 3 };
enum PutMode : int { CopyPut = 0 };

struct Point {
  int x = 0;
  int y = 0;
};

struct ViewPortType {
  int left = 0, top = 0, right = 0, bottom = 0;
  bool clip = true;
};

struct LineSettingsType {
  int linestyle = SolidLn;
  unsigned upattern = 0;
  int thickness = NormWidth;
};

struct FillSettingsType {
  int pattern = SolidFill;
  int color = 15;
};

struct TextSettingsType {
  int font = DefaultFont;
  int direction = HorizDir;
  int charsize = 1;
  int horiz = LeftText;
  int vert = TopText;
};

// Registration of the built-in driver and font images (see shell's built-in graphics).
// A negative result is failure; graphresult then holds the reason.
int registerbgidriver(const void* driverImage);
int registerbgifont(const void* fontImage);

// Opens the graphics screen of the detected adapter (driver 0 = autodetect).
void initgraph(int& graphdriver, int& graphmode, std::string_view path);
int graphresult();  // the current error code; reading it clears it to grOk
std::string grapherrormsg(int errorcode);
void restorecrtmode();  // back to text mode; the backend closes its display

int getmaxx();
int getmaxy();
int getmaxcolor();

void setviewport(int x1, int y1, int x2, int y2, bool clip);
void getviewsettings(ViewPortType& viewport);
void cleardevice();
void clearviewport();

void setcolor(int color);
int getcolor();
void setbkcolor(int color);
void setfillstyle(int pattern, int color);
void getfillsettings(FillSettingsType& fill);
void setlinestyle(int linestyle, unsigned upattern, int thickness);
void getlinesettings(LineSettingsType& line);
void settextstyle(int font, int direction, int charsize);
void settextjustify(int horiz, int vert);
void gettextsettings(TextSettingsType& text);
void setwritemode(int mode);
void setactivepage(int page);
void setvisualpage(int page);

void putpixel(int x, int y, int color);
unsigned getpixel(int x, int y);
void line(int x1, int y1, int x2, int y2);
void rectangle(int left, int top, int right, int bottom);
void bar(int left, int top, int right, int bottom);
void fillpoly(int numpoints, const Point* points);
void circle(int x, int y, int radius);
void pieslice(int x, int y, int stangle, int endangle, int radius);
void outtextxy(int x, int y, std::string_view text);  // text in CP437
int textwidth(std::string_view text);
int textheight(std::string_view text);

unsigned imagesize(int left, int top, int right, int bottom);
void getimage(int left, int top, int right, int bottom, void* bitmap);
void putimage(int left, int top, const void* bitmap, int op);

void moveto(int x, int y);
int getx();
int gety();

// --- For backends and tests, not for the game ---

// The adapter that autodetection finds (default VGA).
enum class Adapter { EGA, VGA, CGA };
void SetDetectedAdapter(Adapter adapter);
Adapter DetectedAdapter();

// The visible screen: one palette number per pixel, row by row.
int ScreenWidth();
int ScreenHeight();
const std::vector<std::uint8_t>& ScreenPixels();
std::uint64_t ScreenVersion();  // changes whenever a pixel may have changed
bool GraphicsOpen();

// The 16 palette colours as 0xRRGGBB.
extern const std::uint32_t kPalette[16];

// Puts the library back to its state before initgraph and before any registration.
void ResetGraphics();
