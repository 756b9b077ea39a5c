// Prints the text of every child control of the calculator's window, one
// "Class<TAB>Text" line each in UTF-8, in z-order: the labels cannot be
// copied with Ctrl+C, and Wine has no accessibility bridge to read them.
// Run in the same Wine prefix while the program is running.
#include <windows.h>

#include <cstdio>
#include <string>

namespace {

std::string Utf8(const wchar_t* text, int length) {
  const int size = WideCharToMultiByte(CP_UTF8, 0, text, length, nullptr, 0, nullptr, nullptr);
  std::string out(static_cast<std::size_t>(size), '\0');
  WideCharToMultiByte(CP_UTF8, 0, text, length, out.data(), size, nullptr, nullptr);
  return out;
}

BOOL CALLBACK PrintChild(HWND child, LPARAM) {
  wchar_t className[64] = L"";
  const int classLength = GetClassNameW(child, className, 64);
  // WM_GETTEXT works across processes, GetWindowText does not for controls.
  wchar_t text[512] = L"";
  const auto length =
      static_cast<int>(SendMessageW(child, WM_GETTEXT, 512, reinterpret_cast<LPARAM>(text)));
  std::printf("%s\t%s\n", Utf8(className, classLength).c_str(), Utf8(text, length).c_str());
  return TRUE;
}

}  // namespace

int main() {
  HWND form = FindWindowW(L"ZorvelForm", nullptr);
  if (!form) {
    std::fprintf(stderr, "window_texts: no calculator window\n");
    return 1;
  }
  EnumChildWindows(form, &PrintChild, 0);
  return 0;
}
