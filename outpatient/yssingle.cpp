/*
 * Supplies the fields and the database write for adding a doctor, on top of ListEditDialog. The
 * overrides work on the same two boxes: clearing them, loading them from a row, checking the
 * department and inserting the record. The department list is read from the table again at every
 * prepareAdd(), so it follows changes made since the last time.
 */
#include "outpatient/yssingle.h"

#include "app/shell/srf.h"
#include "documents/documentform.h"
#include "outpatient/outpatientlists.h"
#include "platform/ui/keys.h"
#include "platform/ui/prompt.h"
#include "reference/listrecords.h"

#include <QComboBox>
#include <QFormLayout>
#include <QLineEdit>

namespace kelb {

TyssingleForm::TyssingleForm(QWidget* parent) : ListEditDialog(outpatient::doctorShape(), parent) {
    setWindowTitle(QStringLiteral("医师设置"));
    auto* panel = new QWidget(this);
    panel->setObjectName("Panel1");
    Edit1 = reference::makeLineEdit(panel, "Edit1");
    ComboBox1 = new QComboBox(panel);
    ComboBox1->setObjectName("ComboBox1");
    auto* form = new QFormLayout(panel);
    form->addRow(QStringLiteral("医师姓名："), Edit1);
    form->addRow(QStringLiteral("所在科室："), ComboBox1);
    Edit1->setMinimumWidth(200);
    applyStartupInputMethod({Edit1});
    setPanel(panel);
    ui::FocusNextOnEnter(this);
}

void TyssingleForm::prepareAdd() {
    // The list is filled before the base preparation runs, so whatever that does to the boxes
    // works on the current departments.
    documents::FillListBox(*ComboBox1, QStringLiteral("select [科室名称] from [科室] order by rowid"));
    ListEditDialog::prepareAdd();
}

void TyssingleForm::clearBoxes() {
    Edit1->clear();
    // Index -1 selects nothing, so the user has to pick a department; index 0 would silently offer
    // the first one.
    ComboBox1->setCurrentIndex(-1);
}

void TyssingleForm::fillFrom(const db::Dataset& row) {
    Edit1->setText(row.text("医师姓名"));
    // findText() matches exactly and returns -1 when the department is not in the list. The box
    // then shows no choice, and check() refuses the entry until one is made.
    ComboBox1->setCurrentIndex(ComboBox1->findText(row.text("所在科室")));
}

void TyssingleForm::check() {
    if (ComboBox1->currentText().trimmed().isEmpty()) {
        ComboBox1->setFocus();
        ui::refuse(QStringLiteral("医师所在科室不能为空！"));
    }
}

void TyssingleForm::write(db::Connection& conn) {
    // Fields and values are paired by position, so both lists must keep the same order.
    reference::insertRecord(conn, "医师", {"医师姓名", "所在科室"},
                            {Edit1->text().trimmed(), ComboBox1->currentText().trimmed()});
}

} // namespace kelb
