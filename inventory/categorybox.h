#pragma once
// A read-only category box that opens the drop-down category chooser below it, by mouse click or by Enter,
// Space or F4 while it has the focus; the chooser's tree then takes the focus.
#include <QObject>

class QLineEdit;
class QWidget;

namespace kelb::reference {
class CategoryPicker;
}

namespace kelb::inventory {

class CategoryBox : public QObject {
public:
    // The panel is a child of form and is placed below the box when it opens.
    CategoryBox(QLineEdit* box, reference::CategoryPicker* panel, QWidget* form);

    void open();

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    QLineEdit* m_box;
    reference::CategoryPicker* m_panel;
    QWidget* m_form;
};

} // namespace kelb::inventory
