/*
 * Builds the search and replace dialog by hand at fixed coordinates: formChild creates each
 * control with an object name and a rectangle, buttons and check boxes get translated captions,
 * and both text fields are editable history combo boxes. The constructor then chains the tab
 * order, wires the Close button and calls fitDialogToCaptions with 400×190.
 */
#include "searchreplace.h"

#include <QCoreApplication>

#include "dialogform.h"

namespace {

QString tr(const char *text) { return QCoreApplication::translate("SearchReplace", text); }

// The caption is set only for button types; the compile-time branch keeps setText away from types
// that have none, such as QComboBox.
template <typename W> W *placed(QWidget *parent, const char *name, const QRect &geometry, const char *text = nullptr)
{
    auto *w = formChild<W>(parent, name, geometry);
    if constexpr (std::is_base_of_v<QAbstractButton, W>) {
        if (text)
            w->setText(tr(text));
    }
    return w;
}

QComboBox *historyCombo(QWidget *parent, const char *name, const QRect &geometry)
{
    auto *combo = placed<QComboBox>(parent, name, geometry);
    combo->setEditable(true);
    // Keeps at most 20 entries, and text the user enters goes to the top.
    combo->setMaxCount(20);
    combo->setInsertPolicy(QComboBox::InsertAtTop);
    return combo;
}

} // namespace

SearchReplace::SearchReplace(QWidget *parent) : QDialog(parent, Qt::WindowFlags())
{
    setObjectName(QStringLiteral("SearchReplace"));
    setWindowTitle(tr("Поиск и замена"));
    setSizePolicy(QSizePolicy::Fixed, QSizePolicy::Fixed);

    buttonBox = placed<QDialogButtonBox>(this, "buttonBox", QRect(290, 140, 91, 31));
    buttonBox->setOrientation(Qt::Vertical);
    buttonBox->setStandardButtons(QDialogButtonBox::Close);
    searchNext = placed<QPushButton>(this, "searchNext", QRect(290, 20, 93, 28), "Найти");
    replaceIt = placed<QPushButton>(this, "replaceIt", QRect(290, 60, 93, 28), "Заменить");
    ignorecase = placed<QCheckBox>(this, "ignorecase", QRect(20, 90, 221, 20), "Игнорировать регистр символов");
    replaceAll = placed<QPushButton>(this, "replaceAll", QRect(280, 100, 101, 28), "Заменить все");
    inprogram = placed<QRadioButton>(this, "inprogram", QRect(20, 130, 241, 20), "Искать в редактируемой программе");
    entireproject =
        placed<QRadioButton>(this, "entireproject", QRect(20, 150, 241, 20), "Искать во всех программах проекта");
    wholeword = placed<QCheckBox>(this, "wholeword", QRect(20, 110, 221, 20), "Только слова целиком");
    searchFor = historyCombo(this, "searchFor", QRect(20, 20, 261, 22));
    replaceTo = historyCombo(this, "replaceTo", QRect(20, 60, 261, 22));

    // The combo boxes are left out of this chain.
    setTabOrder(searchNext, replaceIt);
    setTabOrder(replaceIt, replaceAll);
    setTabOrder(replaceAll, ignorecase);
    setTabOrder(ignorecase, inprogram);
    setTabOrder(inprogram, entireproject);
    setTabOrder(entireproject, buttonBox);
    // Close has the reject role, so it ends the dialog through reject.
    connect(buttonBox, &QDialogButtonBox::rejected, this, &QDialog::reject);
    connect(buttonBox, &QDialogButtonBox::accepted, this, &QDialog::accept);
    fitDialogToCaptions(this, QSize(400, 190));
}
