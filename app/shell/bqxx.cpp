/*
 * Shows the about box: product picture, supplier details, legal notice, terms of use, and links
 * for web and mail. All its texts are read through installationText while the constructor runs, so
 * later showings repeat the same content. Links are built by one helper that passes clicks to
 * ui::openLink instead of letting the label open them itself.
 */
#include "app/shell/bqxx.h"

#include "app/shell/splash.h"
#include "platform/ui/modal.h"
#include "platform/ui/shell.h"

#include <QFile>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QUrl>
#include <QVBoxLayout>

namespace kelb {

QString installationText(const QString& name) {
    QFile f(QStringLiteral(":/installation/%1.txt").arg(name));
    // A text that cannot be opened leaves its caption standing alone in the window; no error is
    // raised.
    if (!f.open(QIODevice::ReadOnly)) return {};
    // Trimming drops the line break at the end of the file, which would otherwise become part of a
    // link or a label.
    return QString::fromUtf8(f.readAll()).trimmed();
}

namespace {
// A label that opens its link with the desktop's program for it; only web and mail links are handed over.
QLabel* linkLabel(QWidget* parent, const char* name, const QString& caption, const QString& url) {
    auto* label = new QLabel(parent);
    label->setObjectName(name);
    // The texts are escaped because the label renders HTML, where a & or < in them would be taken
    // as markup. All three are filled in by one arg() call, so a %1 inside a text is not replaced
    // in turn. The visible part leaves out mailto:, the link target keeps it.
    label->setText(QStringLiteral("%1<a href=\"%2\">%3</a>")
                       .arg(caption.toHtmlEscaped(), url.toHtmlEscaped(),
                            QString(url).remove(QStringLiteral("mailto:")).toHtmlEscaped()));
    label->setTextFormat(Qt::RichText);
    label->setTextInteractionFlags(Qt::LinksAccessibleByMouse | Qt::LinksAccessibleByKeyboard);
    // Must stay off: with it on, QLabel opens the link itself and linkActivated is not emitted, so
    // the handler below would not run.
    label->setOpenExternalLinks(false);
    // Keeps the plain target readable from the label without parsing its HTML.
    label->setProperty("link", url);
    QObject::connect(label, &QLabel::linkActivated, label, [](const QString& link) { ui::openLink(QUrl(link)); });
    return label;
}
} // namespace

TbqxxForm::TbqxxForm(QWidget* parent) : QDialog(parent) {
    setObjectName("bqxxForm");
    setWindowTitle(QStringLiteral("版权信息"));
    setWindowFlags(windowFlags() & ~Qt::WindowContextHelpButtonHint);

    Image1 = new QLabel(this);
    Image1->setObjectName("Image1");
    Image1->setPixmap(productPicture(QSize(440, 200)));

    auto plain = [this](const char* name, const QString& text) {
        auto* l = new QLabel(text, this);
        l->setObjectName(name);
        l->setWordWrap(true);
        return l;
    };
    Label1 = plain("Label1", QStringLiteral("开发单位：") + installationText("supplier"));
    Label2 = plain("Label2", QStringLiteral("办公地址：") + installationText("address"));
    Label3 = plain("Label3", QStringLiteral("联系电话：") + installationText("telephone"));
    Label4 = plain("Label4", installationText("notice"));

    Memo1 = new QPlainTextEdit(this);
    Memo1->setObjectName("Memo1");
    Memo1->setReadOnly(true);
    Memo1->setPlainText(installationText("terms"));
    Memo1->setMinimumHeight(120);

    Label5 = linkLabel(this, "Label5", QStringLiteral("网址："), installationText("web"));
    // One address per line; blank lines are skipped, so they use up none of the four labels.
    const QStringList mails = installationText("mail").split('\n', Qt::SkipEmptyParts);
    // The array holds the addresses of the members, so the loop assigns the labels themselves. It
    // must stay in step with the names below.
    QLabel** mailLabels[] = {&Label6, &Label7, &Label8, &Label9};
    const char* mailNames[] = {"Label6", "Label7", "Label8", "Label9"};
    for (int i = 0; i < 4; ++i) {
        // All four labels are created whatever the count, since the layout below uses each of
        // them. With two addresses, Label8 and Label9 get the caption and an empty link; a fifth
        // address is not shown.
        const QString address = i < mails.size() ? mails[i].trimmed() : QString();
        *mailLabels[i] = linkLabel(this, mailNames[i], QStringLiteral("电子邮件："),
                                   address.isEmpty() ? QString() : QStringLiteral("mailto:") + address);
    }

    BitBtn1 = new QPushButton(QStringLiteral("确定"), this);
    BitBtn1->setObjectName("BitBtn1");
    connect(BitBtn1, &QPushButton::clicked, this, &QDialog::accept);

    auto* links = new QGridLayout;
    links->addWidget(Label5, 0, 0, 1, 2);
    links->addWidget(Label6, 1, 0);
    links->addWidget(Label7, 1, 1);
    links->addWidget(Label8, 2, 0);
    links->addWidget(Label9, 2, 1);
    auto* buttons = new QHBoxLayout;
    buttons->addStretch();
    buttons->addWidget(BitBtn1);
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(Image1, 0, Qt::AlignHCenter);
    for (QLabel* l : {Label1, Label2, Label3, Label4}) layout->addWidget(l);
    layout->addWidget(Memo1);
    layout->addLayout(links);
    layout->addLayout(buttons);
    // Only the width is fixed; the height can follow the wrapped texts, whose length depends on
    // the installation.
    setFixedWidth(480);
}

int TbqxxForm::prepareAndShow() { return ui::showModal(*this); }

} // namespace kelb
