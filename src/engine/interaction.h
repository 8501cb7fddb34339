#pragma once

#include <QString>
#include <QStringList>
#include <atomic>
#include <mutex>

namespace velmora {

enum class MessageIcon { None, Information, Warning, Error, Question };

// Buttons of a message box; a box offers a set of them and the answer is one.
enum MessageButton : unsigned {
    NoButton = 0,
    ButtonOk = 0x1,
    ButtonCancel = 0x2,
    ButtonYes = 0x4,
    ButtonNo = 0x8,
    ButtonRetry = 0x10,
    ButtonAbort = 0x20,
    ButtonIgnore = 0x40,
};

struct Message {
    QString caption;
    QString text;
    MessageIcon icon = MessageIcon::None;
    unsigned buttons = ButtonOk;
    MessageButton defaultButton = NoButton;  // NoButton: the first offered
    // A notice, not a failure, whatever its icon: a run without a window reports it as a note.
    bool notice = false;
};

// A box with the error icon and an OK button.
inline Message ErrorBox(const QString& caption, const QString& text) {
    Message box;
    box.caption = caption;
    box.text = text;
    box.icon = MessageIcon::Error;
    box.buttons = ButtonOk;
    return box;
}

struct ExcludedNotFoundAnswer {
    bool yes = false;
    bool remove = false;  // "Remove from the list after pressing Yes" was checked
};

// What the scanning dialog shows besides its live values.
struct ScanDialogState {
    QString caption;
    bool labelsVisible = true;     // "Directory:", "File:", "Found:" and their three labels
    bool animationVisible = true;  // the busy indicator (the view also honours UseAVI)
    bool progressVisible = false;
    bool cancelEnabled = true;
    bool operator==(const ScanDialogState&) const = default;
};

// The scanning dialog's live values and its Cancel button: written by the scan on its worker
// thread, read by the view on a timer; the view's Cancel button calls Cancel(). Every member may
// be used from any thread.
class ScanProgress {
public:
    // `cancelRequested` is the flag the scan watches; it must outlive this object.
    explicit ScanProgress(std::atomic<bool>& cancelRequested)
        : m_cancelRequested(cancelRequested) {}

    // The Cancel button: the walk and the row building stop at their next entry.
    void Cancel() { m_cancelRequested.store(true); }
    // Relaxed: the flag hands over no other data, and the walk asks once per entry.
    bool CancelRequested() const { return m_cancelRequested.load(std::memory_order_relaxed); }

    void SetCurDir(const QString& path) {
        const std::lock_guard lock(m_mutex);
        m_curDir = path;
    }
    void SetCurFile(const QString& name) {
        const std::lock_guard lock(m_mutex);
        m_curFile = name;
    }
    QString CurDir() const {
        const std::lock_guard lock(m_mutex);
        return m_curDir;
    }
    QString CurFile() const {
        const std::lock_guard lock(m_mutex);
        return m_curFile;
    }

    std::atomic<int64_t> ProgressMax{0};
    std::atomic<int64_t> ProgressPosition{0};
    // The walk's counters: entries recorded and folders listed so far. The walk adds to them in
    // small batches (relaxed), so that they move often without costing a shared write per entry.
    std::atomic<int64_t> EntriesFound{0};
    std::atomic<int64_t> FoldersRead{0};

private:
    std::atomic<bool>& m_cancelRequested;
    mutable std::mutex m_mutex;
    QString m_curDir;
    QString m_curFile;
};

// The progress windows of file operations: the copy/delete window and the content-comparison
// window.
enum class ProgressWindow { CopyDelete, Compare };
enum class ProgressAnimation { None, CopyFiles, RecycleFile, DeleteFile, FindFile };

// What a progress window shows besides its live values.
struct ProgressDialogState {
    ProgressWindow window = ProgressWindow::CopyDelete;
    QString caption;
    bool visible = true;        // false: created but not shown (hidden runs, updates in dialogs)
    bool gaugeVisible = false;  // the per-file percentage gauge
    bool toVisible = false;     // the "To:" label and its path
    ProgressAnimation animation = ProgressAnimation::None;
    bool operator==(const ProgressDialogState&) const = default;
};

// A progress window's live values and its two buttons. Written by the command on its thread,
// read by the view on a timer; the view's Pause and Cancel buttons call TogglePause() and
// Cancel(). Every member may be used from any thread.
class OperationProgress {
public:
    void SetFile(const QString& text) { Set(m_file, text); }
    void SetFrom(const QString& text) { Set(m_from, text); }
    void SetTo(const QString& text) { Set(m_to, text); }
    QString File() const { return Get(m_file); }
    QString From() const { return Get(m_from); }
    QString To() const { return Get(m_to); }

    // The Cancel button: ends the pause and raises the flag the running command watches.
    void Cancel() {
        if (std::atomic<bool>* target = m_cancelTarget.load()) {
            target->store(true);
        }
        Unpause();
    }
    void TogglePause() {
        Paused = !Paused.load();
        Paused.notify_all();
    }
    void Unpause() {
        Paused = false;
        Paused.notify_all();
    }
    // Returns when not paused; a command's thread calls it between items.
    void WaitWhilePaused() const {
        while (Paused.load()) {
            Paused.wait(true);
        }
    }
    // The flag Cancel raises: OperationCancelled for copies and deletions, the scan's
    // CancelRequested for content comparisons.
    void SetCancelTarget(std::atomic<bool>* target) { m_cancelTarget = target; }

    std::atomic<bool> Paused{false};
    std::atomic<int64_t> BarMax{0};
    std::atomic<int64_t> BarPosition{0};
    std::atomic<int> Percent{0};

private:
    void Set(QString& field, const QString& text) {
        const std::lock_guard lock(m_mutex);
        field = text;
    }
    QString Get(const QString& field) const {
        const std::lock_guard lock(m_mutex);
        return field;
    }
    mutable std::mutex m_mutex;
    QString m_file;
    QString m_from;
    QString m_to;
    std::atomic<std::atomic<bool>*> m_cancelTarget{nullptr};
};

// One difference found by the content comparison, as the difference dialog shows it.
struct DifferenceReport {
    QString text;  // the dialog's caption: "Different sizes", "Files different at offset ..."
    QString source;
    QString target;
    QString sourceInfo;
    QString targetInfo;
    bool updateAllowed = false;   // "&Update" and "Update &all" enabled
    bool detailsAllowed = false;  // "&Details..." shown (the view also needs a DiffProg)
    bool ignoreAllowed = false;   // "&Ignore all" enabled
};

enum class DifferenceChoice { Continue, Cancel, IgnoreAll, Update, UpdateAll };

// The status line's texts that operations publish: the main window's and the list's hints
// (a "|" and the long text) and the selection panel.
struct StatusTexts {
    QString mainHint;
    QString listHint;
    QString selectionText;
    bool operator==(const StatusTexts&) const = default;
};

// The one way the operations below the window talk to the user. Implemented by the window
// (real dialogs), by hidden runs without a display (standard error, safe answers) and by tests
// (scripted answers, everything recorded). Every member may be called from a worker thread;
// the calls that ask something block that thread until the answer is there.
class Interaction {
public:
    virtual ~Interaction() = default;

    // A message box; returns the button pressed (an offered one).
    virtual MessageButton ShowMessage(const Message& message) = 0;
    // The "excluded folder not found" warning with its Remove box (cleared when shown).
    virtual ExcludedNotFoundAnswer AskExcludedNotFound(const QString& message) = 0;

    // The scanning dialog opens or changes its captions and visibility; `progress` stays valid
    // until CloseScanDialog(). Hidden runs show nothing but must still accept the calls.
    virtual void ShowScanDialog(const ScanDialogState& state, ScanProgress& progress) = 0;
    virtual void CloseScanDialog() = 0;
    // Dropped files are refused while an operation runs.
    virtual void AcceptDrops(bool accept) = 0;
    // The rows are about to be rebuilt (true): the list must stop reading them before this
    // returns; or they are complete again (false).
    virtual void SuspendListRepaint(bool suspend) = 0;

    // New status-line texts.
    virtual void StatusChanged(const StatusTexts& status) = 0;

    // A progress window opens or changes; `progress` stays valid until CloseProgressWindow().
    virtual void ShowProgressWindow(const ProgressDialogState& state,
                                    OperationProgress& progress) = 0;
    virtual void CloseProgressWindow() = 0;
    // The difference dialog, modal; "&Details..." and "&Help" are handled by the view itself.
    virtual DifferenceChoice AskDifference(const DifferenceReport& report) = 0;
};

}  // namespace velmora
