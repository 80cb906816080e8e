/*
 * Builds the about box from its dialog resource; its message map adds no handlers, so every
 * message falls through to the base dialog's map.
 */
#include "app/about_dlg.h"

#include "res/resource.h"

const MessageMap<CAboutDlg> CAboutDlg::messageMap{&CDialog::messageMap};
const MessageMapBase& CAboutDlg::GetMessageMap() const { return messageMap; }

CAboutDlg::CAboutDlg() : CDialog(IDD_ABOUTBOX) {}
