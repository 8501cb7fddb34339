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
};

struct ExcludedNotFoundAnswer {
    bool yes = false;
    bool remove = false;  // "Remove from the list after pressing Yes" was checked
};

// What the scanning dialog shows besides its live values.
struct ScanDialogState {
    QString caption;
    bool labelsVisible = true;     // "Directory:", "File:" and their two labels
    bool animationVisible = true;  // the busy indicator (the view also honours UseAVI)
    bool progressVisible = false;
    bool cancelEnabled = true;
    bool operator==(const ScanDialogState&) const = default;
};

// The scanning dialog's live values: written by the scan on its worker thread, read by a view
// on a timer. Every member may be used from any thread.
class ScanProgress {
public:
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
    std::atomic<int64_t> EntriesFound{0};

private:
    mutable std::mutex m_mutex;
    QString m_curDir;
    QString m_curFile;
};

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
    virtual void ShowScanDialog(const ScanDialogState& state, const ScanProgress& progress) = 0;
    virtual void CloseScanDialog() = 0;
    // Dropped files are refused while an operation runs.
    virtual void AcceptDrops(bool accept) = 0;

    // New status-line texts.
    virtual void StatusChanged(const StatusTexts& status) = 0;
};

}  // namespace velmora
