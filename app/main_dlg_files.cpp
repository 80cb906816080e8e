#include "app/main_dlg.h"

#include <string>

#include "framework/file_dialog.h"
#include "framework/services.h"
#include "framework/texts.h"
#include "res/resource.h"

void CMainDlg::OnSelectFile() {
  CFileDialog dlg(true, "all", "*.*", OFN_HIDEREADONLY | OFN_OVERWRITEPROMPT, "all(*.*)|*.*||", nullptr);
  dlg.m_ofn.lpstrInitialDir = AfxGetSystem().DefaultDataFolder();
  if (dlg.DoModal() == IDOK) {
    m_strFilePath = dlg.GetPathName();
    FileList()->InsertString(-1, m_strFilePath);
  }
}

namespace {

// Enough names to recognise what went wrong; a whole folder's worth would
// not fit on the screen.
constexpr std::size_t kRefusedNamesShown = 10;

CString RefusedFilesMessage(const std::vector<CString>& refused) {
  CString text = LoadText(IDS_FILES_REFUSED);
  for (std::size_t i = 0; i < refused.size() && i < kRefusedNamesShown; ++i) text += "\n" + PathForBox(refused[i]);
  if (refused.size() > kRefusedNamesShown) {
    text += "\n" + LoadCountedText(IDS_FILES_REFUSED_MORE, refused.size() - kRefusedNamesShown);
  }
  return text;
}

}  // namespace

// m_strFilePath stays the open-file dialog's last answer: these files come
// from elsewhere.
void CMainDlg::OnDropFiles(const std::vector<CString>& paths) {
  std::vector<CString> refused;
  for (const CString& path : paths) {
    if (IsListableFile(path)) {
      FileList()->InsertString(-1, path);
    } else {
      refused.push_back(path);
    }
  }
  if (!refused.empty()) MessageBox(RefusedFilesMessage(refused), nullptr, MB_ICONEXCLAMATION);
}

void CMainDlg::OnRemove() {
  CListBox* files = FileList();
  files->DeleteString(files->GetCurSel());
}

void CMainDlg::OnRemoveAll() { FileList()->ResetContent(); }
