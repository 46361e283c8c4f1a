// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QObject>
#include <QString>
#include <QThreadPool>

#include <atomic>
#include <memory>
#include <string>
#include <string_view>

template <typename T> class QFutureWatcher;
class QTimer;
class BusyCursor;
class PaneDocument;
class PaneTextHold;
class TextPane;

// The long work on the text pane's whole text, done off the window's thread: saving it to a
// file, copying it to the clipboard, counting and sorting its lines. Each job holds the text as it
// is when the job starts (PaneTextHold) and reads it in place, without a copy: meanwhile the user
// cannot change it, while the window stays usable and the program's own writes (a listing) give the
// pane a new text beside the held one. The pane is not touched until a result is ready, and a
// sorted text is put in only if the pane has not changed since the sort began.
class PaneJobs : public QObject {
    Q_OBJECT
public:
    explicit PaneJobs(TextPane* pane, QObject* parent = nullptr);
    ~PaneJobs() override;

    // The pane's whole text as the pane holds it (UTF-8, lines ending in "\n"), as a view
    // that stays valid until the pane changes, or as a copy.
    static std::string_view PaneView(const TextPane& pane);
    static std::string PaneText(const TextPane& pane);
    // Replaces the pane's whole text in one step; like every text the program writes, the
    // user cannot undo it. False (the pane unchanged) when memory ran out.
    static bool ReplacePaneText(TextPane& pane, std::string_view text);

    // Saves the pane's text as it is now to a file. Saves run one after another, in the order
    // they were asked for, so the last one asked for wins.
    void save(const QString& fileName);
    bool saving() const { return pendingSaves_ > 0; }
    // Returns once every save asked for has been written or has failed.
    void waitForSaves();

    // Puts the pane's whole text on the clipboard: a short text at once; a long one (its
    // conversion for the clipboard takes seconds at millions of lines) is made ready on a
    // worker and handed over when it is ready; copyFinished() tells it is there. A newer
    // copy makes an older one's text go nowhere.
    void copy();
    bool copying() const { return copies_ > 0; }

    // Counts the pane's lines (see listavo::CountLines): a short text at once, a long one
    // on a worker; countFinished() tells the result. False (and nothing started) while a
    // count is running.
    bool count(bool headerOption);
    bool counting() const { return countWatcher_ != nullptr; }

    // Starts sorting the pane's lines in list order, with the busy cursor until it ends;
    // sortProgress() tells how far it has come meanwhile. False (and nothing started) while
    // a sort is running.
    bool sort();
    bool sorting() const { return sortWatcher_ != nullptr; }

Q_SIGNALS:
    // A save has ended; `error` is empty on success, else the reason, naming the file.
    void saveFinished(const QString& fileName, const QString& error);
    // The text of the last copy asked for is on the clipboard.
    void copyFinished();
    // A count has ended.
    void countFinished(long long lines);
    // How far the running sort has come, in percent: now and then while it runs.
    void sortProgress(int percent);
    // A sort has ended: the sorted text of `lines` lines replaced the pane (true), or it was
    // dropped because the pane changed while the sort ran or memory ran out (false).
    void sortFinished(bool applied, qint64 lines);

private:
    void sortDone();

    TextPane* pane_;
    QThreadPool savePool_; // one thread: saves keep their order
    int pendingSaves_ = 0;
    quint64 edits_ = 0; // changes of the pane so far, by the user or the program
    quint64 editsAtSortStart_ = 0;
    // The sorted text's document, made and filled on the sort's thread (null when the sort
    // could not write it: out of memory), and its number of lines.
    struct SortResult {
        std::shared_ptr<PaneDocument> document;
        qint64 lines = 0;
    };
    QFutureWatcher<SortResult>* sortWatcher_ = nullptr;
    std::shared_ptr<PaneTextHold> sortHold_;
    std::atomic<int> sortPart_{0}; // thousandths (listavo::SortProgress)
    QTimer* sortTimer_ = nullptr;
    QFutureWatcher<long long>* countWatcher_ = nullptr;
    QThreadPool copyPool_;   // waited for at the end: its copies read the held text
    int copies_ = 0;         // copies under way
    quint64 copyTicket_ = 0; // the copy asked for last
    std::unique_ptr<BusyCursor> sortCursor_;
};
