// SPDX-License-Identifier: GPL-2.0-or-later
// Our graphics library: the BGI-style operations the game calls, on an indexed
// 16-colour framebuffer in memory. Pure C++; a backend shows the framebuffer.
#pragma once

#include <string>
#include <string_view>

#include "platform/graphics/colours.h"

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
enum FillPattern : int {
  EmptyFill = 0, SolidFill = 1, LineFill = 2, LtSlashFill = 3, SlashFill = 4, BkSlashFill = 5,
  LtBkSlashFill = 6, HatchFill = 7, XHatchFill = 8, InterleaveFill = 9, WideDotFill = 10,
  CloseDotFill = 11, UserFill = 12
};
enum LineStyle : int { SolidLn = 0, DottedLn = 1, CenterLn = 2, DashedLn = 3, UserBitLn = 4 };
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
  int color = White;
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
int registerbgidriver(const void* driverImage);  // returns the driver's id
int registerbgifont(const void* fontImage);      // returns the font's number

// Opens the graphics screen of the detected adapter (driver 0 = autodetect).
// On failure graphdriver holds the error code and graphics stays closed.
void initgraph(int& graphdriver, int& graphmode, std::string_view path);
int graphresult();  // the current error code; reading it clears it to grOk
std::string grapherrormsg(int errorcode);  // a short English text for a code
void restorecrtmode();  // back to text mode; the backend closes its display

int getmaxx();      // largest x on the screen
int getmaxy();      // largest y on the screen
int getmaxcolor();  // largest palette number (15)

// The viewport: later coordinates are relative to (x1, y1); with clip on, output
// stays inside it. Negative or reversed corners are an error. Corners beyond the
// right or bottom screen edge are allowed (output always stays on the screen).
void setviewport(int x1, int y1, int x2, int y2, bool clip);
void getviewsettings(ViewPortType& viewport);
void cleardevice();    // whole screen to colour 0, current position to (0, 0)
void clearviewport();  // viewport to colour 0, current position to (0, 0)

// Drawing state. Out-of-range values set an error code and change nothing.
void setcolor(int color);
int getcolor();
void setbkcolor(int color);  // recorded only; cleared areas are always colour 0
int getbkcolor();
void setfillstyle(int pattern, int color);  // patterns 0..12
void getfillsettings(FillSettingsType& fill);
void setlinestyle(int linestyle, unsigned upattern, int thickness);  // styles 0..4, width 1 or 3
void getlinesettings(LineSettingsType& line);
void settextstyle(int font, int direction, int charsize);  // stroked fonts must be registered
void settextjustify(int horiz, int vert);
void gettextsettings(TextSettingsType& text);
void setwritemode(int mode);    // only 0 (copy)
void setactivepage(int page);   // only page 0
void setvisualpage(int page);   // only page 0

// Output, in viewport coordinates. None of these moves the current position.
void putpixel(int x, int y, int color);
unsigned getpixel(int x, int y);  // 0 outside the screen
void line(int x1, int y1, int x2, int y2);  // both endpoints drawn
void rectangle(int left, int top, int right, int bottom);  // outline, corners inclusive
void bar(int left, int top, int right, int bottom);  // filled in the fill style, no outline
void fillpoly(int numpoints, const Point* points);  // filled interior, then the closed outline
void circle(int x, int y, int radius);  // aspect-corrected ellipse outline
void pieslice(int x, int y, int stangle, int endangle, int radius);  // filled sector with outline
void outtextxy(int x, int y, std::string_view text);  // text in CP437
int textwidth(std::string_view text);   // in the current font and size
int textheight(std::string_view text);  // capital line to base line

// Saved screen rectangles: imagesize bytes hold the rectangle's image.
unsigned imagesize(int left, int top, int right, int bottom);
void getimage(int left, int top, int right, int bottom, void* bitmap);
void putimage(int left, int top, const void* bitmap, int op);  // only op CopyPut

void moveto(int x, int y);  // sets the current position
int getx();
int gety();

bool GraphicsOpen();  // initgraph succeeded and restorecrtmode has not closed the screen since
