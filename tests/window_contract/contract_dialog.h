// The dialog every window system runs for the contract: a small template of
// its own, and a record of what reached it, readable from any thread.
#pragma once

#include <functional>
#include <mutex>
#include <string>
#include <thread>
#include <utility>
#include <vector>

#include "framework/drop_target.h"
#include "framework/resources.h"
#include "framework/wnd.h"

inline constexpr UINT IDD_CONTRACT = 900;
// The contract's template under a number of its own, for a window system
// to refuse (WindowDriver::RefuseWindow).
inline constexpr UINT IDD_CONTRACT_REFUSED = 901;
// A number no template has.
inline constexpr UINT IDD_CONTRACT_MISSING = 902;

inline constexpr int IDC_CONTRACT_NAME = 910;   // edit box, the first tab stop
inline constexpr int IDC_CONTRACT_NOTE = 911;   // edit box
inline constexpr int IDC_CONTRACT_APPLY = 912;  // the default push button: ends with kApplied
inline constexpr int IDC_CONTRACT_ASK = 913;    // shows a box owned by the dialog
inline constexpr int IDC_CONTRACT_ASK_UNOWNED = 914;  // shows a box without owner
// OK and Cancel are IDOK and IDCANCEL, plain push buttons.

inline constexpr char8_t kContractCaption[] = u8"Window contract";
inline constexpr int kApplied = 77;

// Messages the contract posts to the dialog: kContractPost reaches onPosted,
// kContractEnd ends the dialog with wParam as its result.
inline constexpr UINT kContractPost = WM_APP + 20;
inline constexpr UINT kContractEnd = WM_APP + 21;

// The contract's template; the program's own resources for everything else
// (the texts of the systems' boxes and menus).
const DialogTemplate& ContractTemplate();
// Serves IDD_CONTRACT, and IDD_CONTRACT_REFUSED as given here.
void InstallContractResources(const DialogTemplate& refused);

class ContractDialog : public CDialog, public CDropTarget {
 public:
  explicit ContractDialog(UINT templateId = IDD_CONTRACT) : CDialog(templateId) {}
  const MessageMapBase& GetMessageMap() const override { return messageMap; }
  static const MessageMap<ContractDialog> messageMap;

  // What the dialog does, on its own thread, as it starts, with each
  // kContractPost and with each timer's tick. Set before it runs.
  std::function<void(ContractDialog&)> onInit;
  std::function<void(ContractDialog&, WPARAM, LPARAM)> onPosted;
  std::function<void(ContractDialog&, UINT id)> onTimer;

  // What reached it, in order: "close" (WM_CLOSE), "ok", "cancel",
  // "applied", "box" (a box it showed was answered), and whatever the test
  // notes itself.
  std::vector<std::string> Events() const;
  void Note(std::string event);
  std::vector<std::pair<WPARAM, LPARAM>> Posts() const;
  // Whether every post came on the thread the dialog started on.
  bool PostsOnItsThread() const;
  std::vector<UINT> Ticks() const;
  std::vector<std::vector<CString>> Drops() const;

  void OnDropFiles(const std::vector<CString>& paths) override;

 protected:
  bool OnInitDialog() override;
  void OnOK() override;
  void OnCancel() override;
  void OnClose() override;

 private:
  void OnApply();
  void OnAsk();
  void OnAskUnowned();
  void OnPost(UINT wParam, LPARAM lParam);
  void OnEnd(UINT wParam, LPARAM lParam);
  void OnTimerTick(UINT id, LPARAM lParam);

  mutable std::mutex mutex_;
  std::thread::id thread_;
  std::vector<std::string> events_;
  std::vector<std::pair<WPARAM, LPARAM>> posts_;
  bool postsOnItsThread_ = true;
  std::vector<UINT> ticks_;
  std::vector<std::vector<CString>> drops_;
};
