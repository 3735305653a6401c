#pragma once
// What the customer and supplier forms share: both kinds have the same list window (with the account
// button), edit dialog (with the opening balance and the write-back to a picker's caller) and picker.
#include "reference/listshape.h"
#include "reference/parties.h"

class QLabel;
class QPlainTextEdit;

namespace kelb::ui {
class CurrencyEdit;
}

namespace kelb::reference {

// The list shape of customers or suppliers.
const ListShape& partyShape(PartyKind kind);

// Names under which the account subsystem registers the account windows that the list's "客户帐务" /
// "供货商帐务" button opens; the button is disabled while nothing is registered.
inline const QString kCustomerAccountsOpener = QStringLiteral("TwlzwkhForm");
inline const QString kSupplierAccountsOpener = QStringLiteral("TwlzwghsForm");

class PartyEditDialog : public ListEditDialog {
    Q_OBJECT
public:
    // 1 opened by the list window; 2 to 9 by the picker whose PickTarget is CallerMode - 1: the saved name
    // is written into TargetBox (when there is one) and the picker closes.
    int CallerMode = 0;
    QLineEdit* TargetBox = nullptr;

    QWidget* Panel1;
    QLineEdit* Edit1; // name
    QLineEdit* Edit2; // 联系人
    QLineEdit* Edit3; // 联系电话
    QLineEdit* Edit4; // 联系地址
    QPlainTextEdit* Memo1;
    ui::CurrencyEdit* CurrencyEdit1; // opening balance, shown only when adding
    QLabel* Label6;                  // its caption
    QLabel* Label7;                  // its note

    void prepareAdd() override;
    void prepareEdit(const db::Dataset& source, int id) override;

protected:
    PartyEditDialog(PartyKind kind, const QString& caption, QWidget* parent);

    QLineEdit* nameBox() const override { return Edit1; }
    void clearBoxes() override;
    void fillFrom(const db::Dataset& row) override;
    void check() override;
    void write(db::Connection& conn) override;
    void afterSave() override;

private:
    void showBalance(bool shown);
    PartyFields gather() const;
    PartyKind m_kind;
};

class PartyListWindow : public ListWindow {
    Q_OBJECT
public:
    QPushButton* SpeedButton8; // the party's account window

    void prepare() override;

protected:
    PartyListWindow(PartyKind kind, const QString& caption, QWidget* parent);
    void setEditor(PartyEditDialog* editor, ListFilterDialog* filter, ListReport* report);
    void aboutToEdit() override;

private:
    PartyKind m_kind;
    PartyEditDialog* m_partyEditor = nullptr;
};

// The picker: a search box (Edit1), the grid (DBGrid1), "新增…" (BitBtn1), "修改" (BitBtn2), "确定" (BitBtn3,
// also a double click) and "退出" (BitBtn4). The chosen or saved name goes into TargetBox.
class PartyPicker : public QDialog {
    Q_OBJECT
public:
    int PickTarget = 0;
    QLineEdit* TargetBox = nullptr;

    QLineEdit* Edit1;
    ui::DataGrid* DBGrid1;
    QPushButton* BitBtn1;
    QPushButton* BitBtn2;
    QPushButton* BitBtn3;
    QPushButton* BitBtn4;

    // The caller's side: the picker's dataset opened and laid out, the search box emptied, the target set.
    void prepare(int pickTarget, QLineEdit* target);

protected:
    PartyPicker(PartyKind kind, const QString& caption, QWidget* parent);
    void setEditor(PartyEditDialog* editor) { m_editor = editor; }
    void done(int result) override;

private:
    db::Dataset& list() const;
    bool listHasRows() const;
    void search();
    void pick();
    void addParty();
    void editParty();
    void showEditor();

    PartyKind m_kind;
    PartyEditDialog* m_editor = nullptr;
};

} // namespace kelb::reference

namespace kelb {

// PickTarget codes and the box each caller passes as target. Customers: 1 the sale form's Edit1, 2 no
// caller (nothing is written), 3 the customer-return form's Edit1, 4 the customer-return search dialog's
// Edit1, 5 to 8 the customer account window's Edit1 to Edit4. Suppliers: 1 the purchase form's Edit1, 2 the
// purchase-return form's Edit1, 3 the purchase-return search dialog's Edit1, 4 to 7 the supplier account
// window's Edit1 to Edit4.
// Shows the customer (TxzkhForm) or supplier (TxzghsForm) picker modally; afterwards the caller reads its
// own box.
void OpenPartyPicker(reference::PartyKind kind, int pickTarget, QLineEdit* target);

} // namespace kelb
