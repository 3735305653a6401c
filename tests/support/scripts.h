#pragma once
// Scripted answers to prompts and modal windows, so that a test drives a whole road without a person.
#include "platform/ui/modal.h"
#include "platform/ui/prompt.h"

#include <QDialog>
#include <deque>
#include <functional>
#include <typeinfo>
#include <vector>

namespace kelb::test {

// Records every prompt shown and answers from a queue. A prompt with only OK is answered OK when nothing is
// queued; a question with nothing queued fails the test and is answered Cancel.
class PromptScript {
public:
    PromptScript();
    ~PromptScript();
    PromptScript& answer(ui::Answer a) {
        m_answers.push_back({a, {}});
        return *this;
    }
    // Answers the next prompt with `a` after running `meanwhile`: what another program does while the
    // question is on screen.
    PromptScript& answer(ui::Answer a, std::function<void()> meanwhile) {
        m_answers.push_back({a, std::move(meanwhile)});
        return *this;
    }
    const std::vector<ui::PromptRequest>& shown() const { return m_shown; }
    QStringList texts() const;
    // The last text shown, or empty.
    QString last() const { return m_shown.empty() ? QString() : m_shown.back().text; }
    void clear() { m_shown.clear(); }

private:
    struct Queued {
        ui::Answer answer;
        std::function<void()> meanwhile;
    };
    std::deque<Queued> m_answers;
    std::vector<ui::PromptRequest> m_shown;
};

// Acts on modal windows in the order they are shown. Each step names the dialog class it expects;
// a window nobody expected fails the test and is closed.
class ModalScript {
public:
    ModalScript();
    ~ModalScript();
    template <class T> ModalScript& then(std::function<void(T&)> step) {
        m_steps.push_back({&typeid(T), [step](QDialog& d) { step(static_cast<T&>(d)); }});
        return *this;
    }
    bool done() const { return m_steps.empty(); }
    int shownCount() const { return m_shownCount; }

private:
    struct Step {
        const std::type_info* type;
        std::function<void(QDialog&)> act;
    };
    std::deque<Step> m_steps;
    int m_shownCount = 0;
};

} // namespace kelb::test
