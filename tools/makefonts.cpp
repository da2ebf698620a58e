// Placeholder: writes an empty font data file until the font tool exists.
#include <fstream>
int main(int argc, char** argv) {
  if (argc < 4) return 64;
  std::ofstream out(argv[3]);
  out << "// no fonts yet\n";
  return out ? 0 : 1;
}
