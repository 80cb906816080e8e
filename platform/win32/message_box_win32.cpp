/*
 * Message boxes owned by a window, each shown while a FocusKeeper holds the owner's focused
 * control, so that control gets the focus back when the box closes.
 */
#include "framework/texts.h"
#include "framework/win_app.h"
#include "platform/win32/common_dialogs_win32.h"
#include "platform/win32/focus_keeper.h"
#include "platform/win32/wide_text.h"

int ShowOwnedMessageBox(WindowHandle owner, const CString& text, const CString& caption, UINT type) {
  const FocusKeeper focus(owner);
  return ShowMessageBox(owner, ToWideForDisplay(text), ToWideForDisplay(caption), type);
}

void RefuseUnrepresentableName(WindowHandle owner, const std::wstring& name) {
  const CString text = LoadText(AFX_IDS_NAME_NOT_IN_CODE_PAGE);
  const FocusKeeper focus(owner);
  // The name goes in as UTF-16, unconverted, after a blank line below the text.
  ShowMessageBox(owner, ToWideForDisplay(text) + L"\n\n" + name, ToWideForDisplay(AfxGetAppName()),
                 MB_OK | MB_ICONEXCLAMATION);
}
