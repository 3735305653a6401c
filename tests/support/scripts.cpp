/*
 * Scripts the answers to prompts and modal windows in tests by installing handlers in the ui layer
 * on construction and clearing them on destruction. Queued answers and steps are used up in order,
 * and an unplanned question or window fails the test. The handlers capture this, so a script must
 * stay alive and in place while they are installed.
 */
#include "tests/support/scripts.h"

#include <gtest/gtest.h>

namespace kelb::test {

PromptScript::PromptScript() {
    ui::setAnswerer([this](const ui::PromptRequest& r) {
        m_shown.push_back(r);
        if (!m_answers.empty()) {
            const Queued q = m_answers.front();
            m_answers.pop_front();
            // The answer has already left the queue, so a prompt raised inside this callback takes
            // the next one.
            if (q.meanwhile) q.meanwhile();
            return q.answer;
        }
        if (r.buttons == ui::Buttons::Ok) return ui::Answer::Ok;
        ADD_FAILURE() << "unanswered question: " << r.text.toStdString();
        return ui::Answer::Cancel;
    });
}

PromptScript::~PromptScript() {
    ui::setAnswerer({});
}

QStringList PromptScript::texts() const {
    QStringList out;
    for (const auto& r : m_shown)
        out << r.text;
    return out;
}

ModalScript::ModalScript() {
    ui::setModalHandler([this](QDialog& d) {
        ++m_shownCount;
        if (m_steps.empty()) {
            ADD_FAILURE() << "unexpected modal window " << typeid(d).name() << " ("
                          << d.windowTitle().toStdString() << ")";
            d.reject();
            return;
        }
        Step step = std::move(m_steps.front());
        m_steps.pop_front();
        // typeid gives the dynamic class of the dialog, so a subclass of the expected one does not
        // match.
        if (*step.type != typeid(d)) {
            ADD_FAILURE() << "expected modal window " << step.type->name() << ", got " << typeid(d).name();
            d.reject();
            return;
        }
        step.act(d);
    });
}

ModalScript::~ModalScript() {
    ui::setModalHandler({});
}

} // namespace kelb::test
