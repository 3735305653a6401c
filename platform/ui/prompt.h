#pragma once
// Every message box and question of the program goes through here. Tests replace the answerer with a
// script and read back what was shown.
#include <QString>
#include <functional>

namespace kelb::ui {

enum class Icon { None, Information, Exclamation, Error, Question };
enum class Buttons { Ok, OkCancel, YesNo, YesNoCancel };
enum class Answer { Ok, Cancel, Yes, No };

inline const QString kDefaultCaption = QStringLiteral("提示信息");

struct PromptRequest {
    QString caption;
    QString text;
    Icon icon = Icon::None;
    Buttons buttons = Buttons::Ok;
};

// Thrown to end a handler after a refusal; caught where the event enters our code (see guarded()).
struct Abort {};

Answer prompt(const QString& text, Icon icon, Buttons buttons = Buttons::Ok, const QString& caption = kDefaultCaption);

// A notice or result: exclamation icon, OK.
void notice(const QString& text, const QString& caption = kDefaultCaption);
// A question with OK and Cancel and the question icon: true on OK.
bool confirm(const QString& text, const QString& caption = kDefaultCaption);
// A refusal: shows the message with OK and ends the handler by throwing Abort.
[[noreturn]] void refuse(const QString& text, Icon icon = Icon::Error, const QString& caption = kDefaultCaption);
// Ends the handler silently (after the caller has shown what it needs to).
[[noreturn]] void abort();

using Answerer = std::function<Answer(const PromptRequest&)>;
// Replaces the real message boxes; an empty function restores them.
void setAnswerer(Answerer answerer);

// Runs an event handler: Abort ends it silently; a database error is shown to the operator with the
// engine's text and ends it too.
void runGuarded(const std::function<void()>& handler);
template <class F> auto guarded(F f) {
    return [f = std::move(f)](auto&&...) { runGuarded(f); };
}

} // namespace kelb::ui
