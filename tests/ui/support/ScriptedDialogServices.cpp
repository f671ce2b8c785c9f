/*
 * Answers dialog requests without showing anything: each call is logged in records_, then takes
 * the next prepared reply from a queue. Once that queue is empty, the reply is that of a dialog
 * closed without choosing.
 */
#include "tests/ui/support/ScriptedDialogServices.h"

namespace korvane {
namespace {

template <class T>
T Next(std::deque<T>& queue, const T& unanswered) {
    if (queue.empty()) return unanswered;
    // Copied rather than referenced, because pop_front destroys the element.
    const T answer = queue.front();
    queue.pop_front();
    return answer;
}

// The answer of a box closed without choosing: OK where that is the only button.
MessageAnswer Dismissed(MessageButtons buttons) {
    switch (buttons) {
        case MessageButtons::Ok: return MessageAnswer::Ok;
        case MessageButtons::YesNo: return MessageAnswer::No;
        default: return MessageAnswer::Cancel;
    }
}

}  // namespace

MessageAnswer ScriptedDialogServices::Message(QWidget* owner, const MessageRequest& request) {
    records_.push_back(MessageRecord{owner, request});
    return Next(answers_, Dismissed(request.buttons));
}

std::optional<QString> ScriptedDialogServices::OpenFile(QWidget* owner, const FileRequest& request) {
    records_.push_back(FileRecord{FileRecord::Open, owner, request});
    // Opening and saving share files_, so replies must be queued in the order of the calls,
    // whichever kind they are. T is spelled out because std::nullopt would not match the deduced
    // type.
    return Next<std::optional<QString>>(files_, std::nullopt);
}

std::optional<QString> ScriptedDialogServices::SaveFile(QWidget* owner, const FileRequest& request) {
    records_.push_back(FileRecord{FileRecord::Save, owner, request});
    return Next<std::optional<QString>>(files_, std::nullopt);
}

std::optional<QColor> ScriptedDialogServices::ChooseColour(QWidget* owner, const QColor& initial) {
    records_.push_back(ColourRecord{owner, initial});
    return Next<std::optional<QColor>>(colours_, std::nullopt);
}

std::vector<MessageRecord> ScriptedDialogServices::Messages() const {
    std::vector<MessageRecord> messages;
    // Other record kinds are skipped; the messages stay in call order.
    for (const ServiceRecord& record : records_)
        if (const auto* message = std::get_if<MessageRecord>(&record)) messages.push_back(*message);
    return messages;
}

}  // namespace korvane
