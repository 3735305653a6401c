/*
 * Sends every message through prompt(), which gives the request to the installed answerer or,
 * without one, to a modal message box. Notices, questions and refusals are thin calls on it. A
 * refusal then throws Abort, which unwinds the handler up to runGuarded(), where it ends quietly.
 * runGuarded() also turns database and overflow errors into prompts, so an answerer sees those as
 * well.
 */
#include "platform/ui/prompt.h"

#include "platform/db/connection.h"

#include <QApplication>
#include <QMessageBox>
#include <QPushButton>
#include <stdexcept>

namespace kelb::ui {

namespace {
// One answerer for the whole program, created on first use; the reference lets setAnswerer()
// replace it in place.
Answerer& currentAnswerer() {
    static Answerer a;
    return a;
}

Answer showBox(const PromptRequest& r) {
    // activeWindow() may be null, and the box then simply has no parent.
    QMessageBox box(QApplication::activeWindow());
    box.setWindowTitle(r.caption);
    box.setText(r.text);
    switch (r.icon) {
    case Icon::Information:
        box.setIcon(QMessageBox::Information);
        break;
    case Icon::Exclamation:
        box.setIcon(QMessageBox::Warning);
        break;
    case Icon::Error:
        box.setIcon(QMessageBox::Critical);
        break;
    case Icon::Question:
        box.setIcon(QMessageBox::Question);
        break;
    case Icon::None:
        break;
    }
    switch (r.buttons) {
    case Buttons::Ok:
        box.setStandardButtons(QMessageBox::Ok);
        break;
    case Buttons::OkCancel:
        box.setStandardButtons(QMessageBox::Ok | QMessageBox::Cancel);
        break;
    case Buttons::YesNo:
        box.setStandardButtons(QMessageBox::Yes | QMessageBox::No);
        break;
    case Buttons::YesNoCancel:
        box.setStandardButtons(QMessageBox::Yes | QMessageBox::No | QMessageBox::Cancel);
        break;
    }
    // button() returns null for a button outside the chosen set, so all four captions can be tried
    // whatever the set is.
    if (auto* b = box.button(QMessageBox::Ok)) b->setText(QStringLiteral("确定"));
    if (auto* b = box.button(QMessageBox::Cancel)) b->setText(QStringLiteral("取消"));
    if (auto* b = box.button(QMessageBox::Yes)) b->setText(QStringLiteral("是"));
    if (auto* b = box.button(QMessageBox::No)) b->setText(QStringLiteral("否"));
    switch (box.exec()) {
    case QMessageBox::Ok:
        return Answer::Ok;
    case QMessageBox::Yes:
        return Answer::Yes;
    case QMessageBox::No:
        return Answer::No;
    // Any result not listed above counts as Cancel, so confirm() takes it as a no.
    default:
        return Answer::Cancel;
    }
}
} // namespace

Answer prompt(const QString& text, Icon icon, Buttons buttons, const QString& caption) {
    const PromptRequest r{caption, text, icon, buttons};
    if (currentAnswerer()) return currentAnswerer()(r);
    return showBox(r);
}

void notice(const QString& text, const QString& caption) {
    prompt(text, Icon::Exclamation, Buttons::Ok, caption);
}

bool confirm(const QString& text, const QString& caption) {
    // Only Ok is consent: a Yes returned by an answerer gives false here.
    return prompt(text, Icon::Question, Buttons::OkCancel, caption) == Answer::Ok;
}

void refuse(const QString& text, Icon icon, const QString& caption) {
    prompt(text, icon, Buttons::Ok, caption);
    // Thrown whatever prompt() answered, so the caller's next statement never runs.
    throw Abort{};
}

void abort() {
    throw Abort{};
}

void setAnswerer(Answerer answerer) {
    currentAnswerer() = std::move(answerer);
}

// Abort shows nothing here because refuse() has already put up its message. An exception of a type
// not caught below passes on to the caller.
void runGuarded(const std::function<void()>& handler) {
    try {
        handler();
    } catch (const Abort&) {
    } catch (const db::DbError& e) {
        // A full disk, a lock or a read-only file comes as a sentence that says so and that nothing changed.
        prompt(e.explained() ? e.message()
                             : QStringLiteral("数据库操作失败，数据未被修改：\n%1").arg(e.message()),
               Icon::Error);
    } catch (const std::overflow_error&) {
        // Exact arithmetic refuses a result it cannot hold rather than wrap around; whatever the handler
        // was writing ran in a transaction that the exception rolled back.
        prompt(QStringLiteral("数值超出范围，无法精确计算，操作没有完成。"), Icon::Error);
    }
}

} // namespace kelb::ui
