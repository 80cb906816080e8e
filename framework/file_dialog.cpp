#include "framework/file_dialog.h"

#include <string_view>
#include <vector>

#include "framework/code_page.h"
#include "framework/services.h"
#include "framework/texts.h"
#include "framework/win_app.h"

namespace {

// "a|b|c|d||" -> {a, b}, {c, d}: the platform's NUL-separated pairs.
std::vector<OpenFileRequest::Filter> ParseFilter(const std::string& filter) {
  std::vector<std::string> parts;
  std::string current;
  for (char c : filter) {
    if (c == '|') {
      if (current.empty()) break;
      parts.push_back(current);
      current.clear();
    } else {
      current += c;
    }
  }
  std::vector<OpenFileRequest::Filter> pairs;
  for (std::size_t i = 0; i + 1 < parts.size(); i += 2) pairs.push_back({parts[i], parts[i + 1]});
  return pairs;
}

bool IsFullPath(const CString& path) {
  const std::string& p = path.bytes();
  if (kNativePathStyle == PathStyle::kPosix) return !p.empty() && p[0] == '/';
  return (p.size() >= 3 && p[1] == ':' && (p[2] == '\\' || p[2] == '/')) || p.rfind("\\\\", 0) == 0;
}

bool FitsPathBuffer(const CString& path, int buffer) { return AfxGetSystem().PathBufferUnits(path) <= buffer - 1; }

// Bytes that are no text in the code page would name some other file, or
// none, once the window system has shown them.
bool IsValidText(const CString& text) {
  const CodePage& codePage = ActiveCodePage();
  const std::string& bytes = text.bytes();
  if (codePage.kind() != CodePage::Kind::kUtf8) {
    return Utf8ToCodePage(CodePageToUtf8(bytes, codePage), codePage) == bytes;
  }
  // UTF-8 is taken as it is, unchecked, on its way to the window system:
  // every byte above ASCII must belong to a whole sequence.
  for (std::size_t pos = 0; pos < bytes.size();) {
    const std::size_t length = codePage.CharLength(bytes, pos);
    if (length == 1 && static_cast<unsigned char>(bytes[pos]) >= 0x80) return false;
    pos += length;
  }
  return true;
}

// Boxes show a path within the old limit of Windows paths whole.
constexpr std::size_t kWholeInBox = 259;
// Of a longer one, about this many characters of its beginning stay.
constexpr std::size_t kBeginningInBox = 60;

// A box breaks its lines at blanks only, and a path has none: a long one
// would make the box wider than the screen. Its lines end after a folder's
// separator from half this many characters on, and at this many anyway.
constexpr std::size_t kLineInBox = 64;

CString Ellipsis() {
  // In a code page without it, three dots say the same.
  return CString(Utf8ToCodePageExact(reinterpret_cast<const char*>(u8"…"), ActiveCodePage()).value_or("..."));
}

std::string InLines(const std::string& bytes, const CodePage& codePage, std::string_view separators) {
  std::string lines;
  std::size_t line = 0;
  for (std::size_t pos = 0; pos < bytes.size();) {
    const std::size_t length = codePage.CharLength(bytes, pos);
    if (line == kLineInBox) {
      lines += '\n';
      line = 0;
    }
    lines.append(bytes, pos, length);
    ++line;
    const bool separator = length == 1 && separators.find(bytes[pos]) != std::string_view::npos;
    pos += length;
    if (separator && line >= kLineInBox / 2 && pos < bytes.size()) {
      lines += '\n';
      line = 0;
    }
  }
  return lines;
}

}  // namespace

CString PathForBox(const CString& path) {
  const std::string& bytes = path.bytes();
  const CodePage& codePage = ActiveCodePage();
  const std::string_view separators = PathSeparators(kNativePathStyle);
  // Where each character starts, and which characters are separators.
  std::vector<std::size_t> starts;
  std::vector<std::size_t> folderEnds;  // indices of separators
  for (std::size_t pos = 0; pos < bytes.size(); pos += codePage.CharLength(bytes, pos)) {
    if (codePage.CharLength(bytes, pos) == 1 && separators.find(bytes[pos]) != std::string_view::npos) {
      folderEnds.push_back(starts.size());
    }
    starts.push_back(pos);
  }
  if (starts.size() <= kWholeInBox) return path;
  // A folder's own trailing separator belongs to its name.
  std::size_t end = starts.size();
  while (!folderEnds.empty() && folderEnds.back() + 1 == end) {
    --end;
    folderEnds.pop_back();
  }
  if (folderEnds.size() < 2) return path;
  const std::size_t nameFrom = folderEnds.back() + 1;
  const std::size_t lastFolderFrom = folderEnds[folderEnds.size() - 2] + 1;
  // The beginning: the root and whole folders, up to about
  // kBeginningInBox characters.
  std::size_t beginningTo = folderEnds.front() + 1;
  for (std::size_t folderEnd : folderEnds) {
    if (folderEnd + 1 > kBeginningInBox || folderEnd + 1 >= lastFolderFrom) break;
    beginningTo = folderEnd + 1;
  }
  // The last folder too, where the box has room for it.
  const bool roomForLastFolder = beginningTo + 1 + (starts.size() - lastFolderFrom) <= kWholeInBox;
  const std::size_t endFrom = roomForLastFolder && beginningTo < lastFolderFrom ? lastFolderFrom : nameFrom;
  if (beginningTo >= endFrom) return path;
  const auto at = [&](std::size_t index) { return index < starts.size() ? starts[index] : bytes.size(); };
  const std::string shortened = bytes.substr(0, at(beginningTo)) + Ellipsis().bytes() + bytes.substr(at(endFrom));
  return CString(InLines(shortened, codePage, separators));
}

CString FolderRefusalText(const CString& folder) {
  CString text = LoadText(AFX_IDS_FOLDER_UNUSABLE);
  if (!folder.IsEmpty()) text += "\n\n" + PathForBox(folder);
  return text;
}

namespace {

void Refuse(CWnd* owner, const CString& text) {
  AfxGetWindowSystem().MessageBox(owner, text, AfxGetAppName(), MB_OK | MB_ICONEXCLAMATION);
}

}  // namespace

bool IsListableFile(const CString& path) {
  return IsValidText(path) && IsFullPath(path) && FitsPathBuffer(path, AfxGetSystem().MaxPathBuffer()) && AfxGetSystem().IsRegularFile(path);
}

CFileDialog::CFileDialog(bool openFileDialog, const char* defaultExtension, const char* fileName, DWORD flags,
                         const char* filter, CWnd* parent)
    : m_bOpenFileDialog(openFileDialog),
      m_strDefExt(defaultExtension),
      m_strFileName(fileName),
      m_strFilter(filter),
      m_pParentWnd(parent) {
  // The framework hooks the dialog (to centre it), makes it resizable and
  // explorer-style.
  m_ofn.Flags = flags | OFN_ENABLEHOOK | OFN_ENABLESIZING | OFN_EXPLORER;
  m_ofn.nMaxFile = AfxGetSystem().MaxPathBuffer();
}

OpenFileRequest CFileDialog::Request() const {
  OpenFileRequest request;
  request.openKind = m_bOpenFileDialog;
  request.defaultExtension = m_strDefExt;
  request.initialFileName = m_strFileName;
  request.initialDirectory = m_ofn.lpstrInitialDir;
  request.title = m_ofn.lpstrTitle;
  request.flags = m_ofn.Flags;
  request.filters = ParseFilter(m_strFilter.bytes());
  request.maxPathBytes = m_ofn.nMaxFile;
  return request;
}

int CFileDialog::DoModal() {
  CWnd* owner = m_pParentWnd ? m_pParentWnd : AfxGetMainWnd();
  const std::optional<CString> path = AfxGetWindowSystem().GetOpenFileName(owner, Request());
  if (!path) return IDCANCEL;
  // A path that does not fit the buffer fails the dialog, as on the
  // platform; the buffer holds every path the system takes, so the user is
  // told that this one is longer.
  if (!FitsPathBuffer(*path, m_ofn.nMaxFile)) {
    Refuse(owner, LoadText(AFX_IDS_FILE_PATH_TOO_LONG) + "\n\n" + PathForBox(*path));
    return IDCANCEL;
  }
  m_strPathName = *path;
  return IDOK;
}

std::optional<CString> BrowseForFolder(const BROWSEINFO& info) {
  const std::optional<CString> path =
      AfxGetWindowSystem().BrowseForFolder(info.hwndOwner, FolderRequest{info.lpszTitle, info.ulFlags});
  if (!path) return std::nullopt;
  // Without a full file-system path that fits the path buffer there is no
  // folder to copy into.
  if (!IsFullPath(*path) || !FitsPathBuffer(*path, AfxGetSystem().MaxPathBuffer())) {
    Refuse(info.hwndOwner, FolderRefusalText(*path));
    return std::nullopt;
  }
  return path;
}
