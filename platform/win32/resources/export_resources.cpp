// Build tool, run on the build machine: writes the parts of the resource
// script that come from the resource data in res/, so that the Windows
// resources are made from the same data as every other backend's windows.
//   export_resources STRINGS.rc ICON.ico
// STRINGS.rc holds the string table (UTF-8, for a script that says
// #pragma code_page(65001)); ICON.ico is icon 130 as a 16-colour icon file.
#include <cstdint>
#include <cstdio>
#include <fstream>
#include <string>
#include <vector>

#include "framework/win_app.h"
#include "res/language.h"
#include "res/program_resources.h"
#include "res/resource.h"

namespace {

void Put16(std::vector<std::uint8_t>& out, unsigned value) {
  out.push_back(static_cast<std::uint8_t>(value & 0xFF));
  out.push_back(static_cast<std::uint8_t>((value >> 8) & 0xFF));
}
void Put32(std::vector<std::uint8_t>& out, std::uint32_t value) {
  Put16(out, value & 0xFFFF);
  Put16(out, value >> 16);
}

// A resource script string: quotes doubled, control characters escaped;
// every other byte (UTF-8 included) as it is.
std::string Quoted(const char8_t* text) {
  std::string out = "\"";
  for (const char8_t* p = text; *p; ++p) {
    const char c = static_cast<char>(*p);
    if (c == '"') {
      out += "\"\"";
    } else if (c == '\\') {
      out += "\\\\";
    } else if (c == '\n') {
      out += "\\n";
    } else {
      out += c;
    }
  }
  return out + "\"";
}

bool WriteStrings(const char* path) {
  std::ofstream out(path, std::ios::binary);
  out << "// Made by export_resources from res/languages/ja.cpp; do not edit.\n"
         "#pragma code_page(65001)\n"
         "STRINGTABLE\nBEGIN\n";
  // The executable's string table is the Japanese program's: its own
  // string and the framework's one it can show, with no application title
  // (0xE000), so that the program is named after its file. The running
  // program takes every text from the table of the language in use
  // (res/languages/), never from this one.
  const Language& japanese = *FindLanguage("ja");
  for (const UINT id : {IDS_ABOUTBOX, AFX_IDP_FAILED_TO_LAUNCH_HELP}) out << "  " << id << ", " << Quoted(japanese.Text(id)) << "\n";
  out << "END\n";
  return static_cast<bool>(out);
}

// An icon file with one image: the header, the directory entry, then the
// image as the resources store it (bitmap header, palette, colour bits and
// mask, both bottom-up).
bool WriteIcon(const char* path, const IconResource& icon) {
  const int colorRow = ((icon.width * 4 + 31) / 32) * 4;
  const int maskRow = ((icon.width + 31) / 32) * 4;
  std::vector<std::uint8_t> image;
  Put32(image, 40);
  Put32(image, static_cast<std::uint32_t>(icon.width));
  Put32(image, static_cast<std::uint32_t>(icon.height * 2));  // colour bits and mask
  Put16(image, 1);
  Put16(image, 4);
  Put32(image, 0);
  Put32(image, static_cast<std::uint32_t>((colorRow + maskRow) * icon.height));
  for (int i = 0; i < 4; ++i) Put32(image, 0);
  for (int i = 0; i < 16; ++i) {
    const std::uint32_t rgb = icon.palette[i];
    image.push_back(rgb & 0xFF);
    image.push_back((rgb >> 8) & 0xFF);
    image.push_back((rgb >> 16) & 0xFF);
    image.push_back(0);
  }
  for (int y = icon.height - 1; y >= 0; --y) {
    std::vector<std::uint8_t> row(static_cast<std::size_t>(colorRow), 0);
    for (int x = 0; x < icon.width; ++x) {
      row[x / 2] |= static_cast<std::uint8_t>(icon.ColorIndex(x, y) << (x % 2 == 0 ? 4 : 0));
    }
    image.insert(image.end(), row.begin(), row.end());
  }
  for (int y = icon.height - 1; y >= 0; --y) {
    std::vector<std::uint8_t> row(static_cast<std::size_t>(maskRow), 0);
    for (int x = 0; x < icon.width; ++x) {
      if (icon.IsTransparent(x, y)) row[x / 8] |= static_cast<std::uint8_t>(0x80 >> (x % 8));
    }
    image.insert(image.end(), row.begin(), row.end());
  }

  std::vector<std::uint8_t> file;
  Put16(file, 0);
  Put16(file, 1);  // an icon
  Put16(file, 1);  // one image
  file.push_back(static_cast<std::uint8_t>(icon.width));
  file.push_back(static_cast<std::uint8_t>(icon.height));
  file.push_back(16);
  file.push_back(0);
  Put16(file, 1);
  Put16(file, 4);
  Put32(file, static_cast<std::uint32_t>(image.size()));
  Put32(file, static_cast<std::uint32_t>(file.size() + 4));
  file.insert(file.end(), image.begin(), image.end());

  std::ofstream out(path, std::ios::binary);
  out.write(reinterpret_cast<const char*>(file.data()), static_cast<std::streamsize>(file.size()));
  return static_cast<bool>(out);
}

}  // namespace

int main(int argc, char* argv[]) {
  if (argc != 3) {
    std::fputs("usage: export_resources STRINGS.rc ICON.ico\n", stderr);
    return 2;
  }
  const IconResource* icon = ProgramIconById(IDI_MAIN);
  if (icon == nullptr || !WriteStrings(argv[1]) || !WriteIcon(argv[2], *icon)) {
    std::fputs("export_resources: cannot write the resources\n", stderr);
    return 1;
  }
  return 0;
}
