#include <optional>
#include <vector>

#include "app/convert_texts.h"
#include "app/copy_with_progress.h"
#include "app/main_dlg.h"
#include "convert/target_names.h"
#include "framework/file_dialog.h"
#include "framework/services.h"
#include "framework/win_app.h"

void CMainDlg::OnConvert() {
  UpdateData(true);
  CListBox* presets = PresetList();
  CListBox* files = FileList();
  const int count = files->GetCount();
  const int selection = presets->GetCurSel();

  if (count == 0) {
    MessageBox(SelectExtensionOrFileText());
    return;
  }
  if (selection >= 0 && selection <= m_nPresetCount - 1) {
    ChooseDestination();
    return;
  }
  // Blanks count as an extension: the text is not trimmed or inspected.
  if (m_strExtInput != CString("")) {
    ChooseDestination();
    return;
  }
  MessageBox(SelectExtensionOrFileText());
}

void CMainDlg::ChooseDestination() {
  BROWSEINFO info;
  info.hwndOwner = AfxGetMainWnd();
  info.lpszTitle = ChooseFolderPrompt();
  info.ulFlags = BIF_RETURNONLYFSDIRS;
  const std::optional<CString> folder = BrowseForFolder(info);
  if (!folder) return;
  m_strDestDir = *folder;
  RunConversion();
}

void CMainDlg::NormalizeExtension() { m_strNewExt = target_names::NormalizeExtension(m_strExtInput); }

void CMainDlg::RunConversion() {
  CString targetExtension;
  if (!m_strExtInput.IsEmpty()) {
    UpdateData(true);
    NormalizeExtension();
    targetExtension = m_strNewExt;
  } else {
    CListBox* presets = PresetList();
    presets->GetText(presets->GetCurSel(), targetExtension);
  }

  // The preset selection can be lost to a repaint while the folder chooser is
  // up. Copying without an extension is never what the user asked for.
  if (targetExtension.IsEmpty()) {
    MessageBox(SelectExtensionOrFileText());
    return;
  }

  // The overwrite question has no owner, so while it waits the user can change
  // the list or even start another conversion into another folder. This run
  // keeps to the folder and the entries it started with, each handled once.
  const CString destinationFolder = m_strDestDir;
  CListBox* files = FileList();
  std::vector<CString> sources;
  const int lastIndex = files->GetCount() - 1;
  for (int index = 0; index <= lastIndex; ++index) {
    CString source;
    if (files->GetText(index, source) != LB_ERR) sources.push_back(source);
  }

  for (std::size_t index = 0; index < sources.size(); ++index) {
    const CString& source = sources[index];
    const CString baseName = target_names::GetBaseName(source);
    // A typed extension with a separator, or one making "." or "..", would
    // name a file outside the chosen folder, and on Windows "nul" or a
    // trailing "." another file than the one announced: such a copy fails
    // like any other.
    const std::optional<CString> destination = target_names::DestinationPathFor(destinationFolder, baseName, targetExtension);
    if (!destination) continue;

    CopyOutcome copy = CopyWithProgressWindow(this, source, *destination, true);
    if (copy.error == ERROR_FILE_EXISTS && !copy.stopRun) {
      const int answer = ::MessageBox(nullptr, OverwriteQuestion(baseName, targetExtension), OverwriteCaption(),
                                      MB_YESNO | MB_ICONQUESTION);
      if (answer == IDYES) copy = CopyWithProgressWindow(this, source, *destination, false);
    }
    if (copy.error == ERROR_SUCCESS && !copy.endProgram) MessageBox(CompletionMessage(baseName));
    if (copy.stopRun) {
      // A cancelled run ends here: what it handled leaves the list, the
      // entries not yet copied stay for another try.
      const std::size_t handled = copy.error == ERROR_SUCCESS ? index + 1 : index;
      RemoveHandledEntries(std::vector<CString>(sources.begin(), sources.begin() + static_cast<std::ptrdiff_t>(handled)));
      // The desktop asked the program to end while the copy ran: now that it
      // has stopped, the request is answered as it would have been at once.
      if (copy.endProgram) SendMessage(WM_CLOSE);
      return;
    }
  }

  OnRemoveAll();
}

void CMainDlg::RemoveHandledEntries(const std::vector<CString>& handled) {
  CListBox* files = FileList();
  for (const CString& entry : handled) {
    for (int index = 0; index < files->GetCount(); ++index) {
      CString text;
      if (files->GetText(index, text) != LB_ERR && text == entry) {
        files->DeleteString(index);
        break;
      }
    }
  }
}
