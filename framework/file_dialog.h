// The open-file dialog, set up as the platform's common dialog is.
#pragma once

#include <optional>

#include "framework/cstring.h"
#include "framework/window_system.h"
#include "framework/wnd.h"

// The settings of one opening, in the platform's terms.
struct OPENFILENAME {
  DWORD Flags = 0;
  CString lpstrInitialDir;
  CString lpstrTitle;
  int nMaxFile = 0;
};

class CFileDialog {
 public:
  // filter: display/pattern pairs joined by '|', ended by "||".
  CFileDialog(bool openFileDialog, const char* defaultExtension, const char* fileName, DWORD flags,
              const char* filter, CWnd* parent = nullptr);

  // IDOK when a file was chosen, IDCANCEL otherwise. Only with
  // OFN_FILEMUSTEXIST does the dialog insist on an existing file; without
  // it (the program's flags) both back ends take a typed name that names
  // none: Win32's common dialog returns it as typed, and Qt's dialog runs
  // in AnyFile mode. DoModal checks no more than that the path fits the
  // path buffer, so such a name comes back as chosen (the program lists
  // it, and its copy later fails without a box).
  int DoModal();
  CString GetPathName() const { return m_strPathName; }
  // The request as it goes to the window system.
  OpenFileRequest Request() const;

  OPENFILENAME m_ofn;

 private:
  bool m_bOpenFileDialog;
  CString m_strDefExt;
  CString m_strFileName;
  CString m_strFilter;
  CWnd* m_pParentWnd;
  CString m_strPathName;
};

// Whether a dropped file, or one named on the command line, can join the
// file list: text in the active code page, a full path that fits the
// open-file dialog's path buffer, and an existing file that is not a
// folder. The open-file dialog's answer is not held to this (DoModal).
bool IsListableFile(const CString& path);

// The folder chooser. The full path of the confirmed folder, or nothing when
// the user cancelled or no usable full path exists for it; the user is told
// of a confirmed folder that cannot be used (FolderRefusalText).
struct BROWSEINFO {
  // The chooser's owner: the framework's window, under the platform
  // record's field name.
  CWnd* hwndOwner = nullptr;
  CString lpszTitle;
  UINT ulFlags = 0;
};
std::optional<CString> BrowseForFolder(const BROWSEINFO& info);

// The text of the box that tells the user that the folder (its path, or
// what the chooser calls it) cannot be used: it has no path in the file
// system, or one longer than the system takes. The user pressed OK; the
// program never answers that with silence. Shown with an exclamation mark
// and the program's name as caption.
CString FolderRefusalText(const CString& folder);

// A path as a box shows it: whole up to 259 characters, the old limit of
// Windows paths; a longer one keeps its beginning and its last folder and
// name, with "…" for the folders between, in lines of at most 64
// characters, ended after a separator where one comes. The file's name is
// never left out.
CString PathForBox(const CString& path);
