#pragma once
// A DialogServices for tests: it records every request and answers from queues, so no test
// ever waits on a window. With a queue empty it answers as a user who closes the box or
// cancels the dialog would.
#include <deque>
#include <variant>
#include <vector>

#include "ui/services/DialogServices.h"

namespace korvane {

struct MessageRecord {
    QWidget* owner = nullptr;
    MessageRequest request;
};
struct FileRecord {
    enum Mode { Open, Save } mode = Open;
    QWidget* owner = nullptr;
    FileRequest request;
};
struct ColourRecord {
    QWidget* owner = nullptr;
    QColor initial;
};
using ServiceRecord = std::variant<MessageRecord, FileRecord, ColourRecord>;

class ScriptedDialogServices : public DialogServices {
public:
    MessageAnswer Message(QWidget* owner, const MessageRequest& request) override;
    std::optional<QString> OpenFile(QWidget* owner, const FileRequest& request) override;
    std::optional<QString> SaveFile(QWidget* owner, const FileRequest& request) override;
    std::optional<QColor> ChooseColour(QWidget* owner, const QColor& initial) override;

    void QueueAnswer(MessageAnswer answer) { answers_.push_back(answer); }
    void QueueFile(std::optional<QString> path) { files_.push_back(std::move(path)); }
    void QueueColour(std::optional<QColor> colour) { colours_.push_back(std::move(colour)); }

    // Every request in the order it came.
    const std::vector<ServiceRecord>& Records() const { return records_; }
    // Only the message boxes, in order.
    std::vector<MessageRecord> Messages() const;
    void Clear() { records_.clear(); }

    // Answers still queued (a test that queued more than was asked may have gone wrong).
    std::size_t Unanswered() const { return answers_.size() + files_.size() + colours_.size(); }

private:
    std::vector<ServiceRecord> records_;
    std::deque<MessageAnswer> answers_;
    std::deque<std::optional<QString>> files_;
    std::deque<std::optional<QColor>> colours_;
};

}  // namespace korvane
