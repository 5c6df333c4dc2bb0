/*
 * Builds the settings form in code at fixed pixel positions. A tree on the left lists the panels,
 * a stacked widget on the right holds one page per panel, and a button box sits below. Small
 * helpers create labels and editors with object names and geometry. PairGrid places label and
 * colour-button pairs down two columns and counts how many it has placed. Each tree item that
 * leads to a page stores that page's stack index as text in its status tip, and setingsdlg reads
 * it back to switch panels.
 */
#include "setingsdlgform.h"

#include <QIcon>

namespace {

// Vertical distance between rows in a PairGrid.
constexpr int rowStep = 30;
// Horizontal distance between the two PairGrid columns.
constexpr int columnWidth = 205;

// The label is parented to the given widget, so Qt frees it with the dialog and the caller need
// not keep it.
QLabel* makeLabel(QWidget* parent, const char* name, const QString& text, const QRect& at)
{
    auto* label = new QLabel(text, parent);
    label->setObjectName(QString::fromLatin1(name));
    label->setGeometry(at);
    return label;
}

// Works for any widget type that takes a parent as its only constructor argument.
template <typename Editor>
Editor* makeEditor(QWidget* parent, const char* name, const QRect& at)
{
    auto* editor = new Editor(parent);
    editor->setObjectName(QString::fromLatin1(name));
    editor->setGeometry(at);
    return editor;
}

// Label and colour button pairs in two columns, the left one filled first.
struct PairGrid {
    // Group box that owns the labels and buttons.
    QGroupBox* box;
    // Number of rows in each column; index / rows picks the column and index % rows picks the row.
    int rows;
    // Advanced by color only, so slots placed by hand with labelAt and editorAt do not move it.
    int placed = 0;

    QRect labelAt(int index) const
    {
        // With 4 rows, index 5 is column 1, row 1: the label is at x 8 + 205 = 213, y 22 + 30 =
        // 52.
        return QRect(8 + (index / rows) * columnWidth, 22 + (index % rows) * rowStep, 118, 22);
    }
    QRect editorAt(int index) const
    {
        // Set 2 pixels above its label and 4 taller, so both share a centre line; index 5 with 4
        // rows gives x 331, y 50.
        return QRect(126 + (index / rows) * columnWidth, 20 + (index % rows) * rowStep, 74, 24);
    }
    ColorPicker* color(const char* labelName, const QString& text, const char* name)
    {
        makeLabel(box, labelName, text, labelAt(placed));
        auto* picker = new ColorPicker(box, -1, true);
        picker->setObjectName(QString::fromLatin1(name));
        // placed is increased after use, so the first picker lands in slot 0.
        picker->setGeometry(editorAt(placed++));
        return picker;
    }
};

// The stack index of a page is the order of these calls: page_4 0, page_3 1, page 2, page_5 3,
// page_2 4. The tree's status tips must match this order.
QWidget* makePage(QStackedWidget* stack, const char* name)
{
    auto* page = new QWidget;
    page->setObjectName(QString::fromLatin1(name));
    stack->addWidget(page);
    return page;
}

QSpinBox* spinRow(QWidget* page, int row, const char* labelName, const QString& text, const char* name,
                  bool wrapped = false)
{
    // Rows are 40 pixels apart, so row 2 is at y 92. A wrapped label is 34 pixels high so that a
    // long text fits on two lines.
    QLabel* label = makeLabel(page, labelName, text, QRect(10, 12 + row * 40, 285, wrapped ? 34 : 22));
    label->setWordWrap(wrapped);
    return makeEditor<QSpinBox>(page, name, QRect(305, 12 + row * 40, 90, 24));
}

QCheckBox* checkRow(QWidget* page, int y, const char* name, const QString& text)
{
    auto* box = makeEditor<QCheckBox>(page, name, QRect(10, y, 380, 24));
    box->setText(text);
    return box;
}

QTreeWidgetItem* treeItem(QTreeWidgetItem* parent, QTreeWidget* tree, const QString& text, const QString& panel)
{
    // A null parent makes a top-level item of the tree.
    auto* item = parent ? new QTreeWidgetItem(parent) : new QTreeWidgetItem(tree);
    item->setText(0, text);
    // An item without a panel is enabled but not selectable, so only the items that lead to a page
    // can become current.
    if (panel.isEmpty())
        item->setFlags(Qt::ItemIsEnabled);
    else
        item->setStatusTip(0, panel);
    return item;
}

// Names shown in the character set combo, in the order they are added.
const char* const codecNames[] = {
    "Apple Roman", "Big5", "Big5-HKSCS", "CP949", "EUC-JP", "EUC-KR", "GB18030-0", "IBM 850", "IBM 866",
    "IBM 874", "ISO 2022-JP", "ISO 8859-1", "ISO 8859-2", "ISO 8859-3", "ISO 8859-4", "ISO 8859-5", "ISO 8859-6",
    "ISO 8859-7", "ISO 8859-8", "ISO 8859-9", "ISO 8859-10", "ISO 8859-13", "ISO 8859-14", "ISO 8859-15",
    "ISO 8859-16", "Iscii-Bng", "Iscii-Dev", "Iscii-Gjr", "Iscii-Knd", "Iscii-Mlm", "Iscii-Ori", "Iscii-Pnj",
    "Iscii-Tlg", "Iscii-Tml", "JIS X 0201", "JIS X 0208", "KOI8-R", "KOI8-U", "MuleLao-1", "ROMAN8", "Shift-JIS",
    "TIS-620", "TSCII", "UTF-8", "Windows-1250", "Windows-1251", "Windows-1252", "Windows-1253", "Windows-1254",
    "Windows-1255", "Windows-1256", "Windows-1257", "Windows-1258", "WINSAMI2"};

} // namespace

void Ui_setingsdlg::setupUi(QDialog* dialog)
{
    // Lets every user-visible text in the form go through QObject::tr.
    const auto tr = [](const char* text) { return QObject::tr(text); };
    dialog->setObjectName("setingsdlg");
    dialog->setWindowTitle(tr("Настройки редактора Варникс"));
    dialog->setWindowIcon(QIcon(QStringLiteral(":/new/prefix1/icons/Properties24.png")));
    dialog->resize(726, 490);
    // Blocks input to every other window of the application while the dialog is open.
    dialog->setWindowModality(Qt::ApplicationModal);

    treeWidget = makeEditor<QTreeWidget>(dialog, "treeWidget", QRect(15, 10, 261, 471));
    treeWidget->setColumnCount(1);
    treeWidget->setHeaderLabels({tr("Настройки")});
    stackedWidget = makeEditor<QStackedWidget>(dialog, "stackedWidget", QRect(290, 10, 421, 431));
    buttonBox = makeEditor<QDialogButtonBox>(dialog, "buttonBox", QRect(340, 450, 371, 32));
    buttonBox->setOrientation(Qt::Horizontal);
    buttonBox->setStandardButtons(QDialogButtonBox::Ok | QDialogButtonBox::Cancel | QDialogButtonBox::Apply
                                  | QDialogButtonBox::Reset);

    // panel 0: fonts and colours
    page_4 = makePage(stackedWidget, "page_4");
    // A copy of the dialog's font at 6 points, used by the colour groups.
    QFont small = dialog->font();
    small.setPointSize(6);
    groupBox_2 = makeEditor<QGroupBox>(page_4, "groupBox_2", QRect(0, 0, 421, 180));
    groupBox_2->setTitle(tr("Цвет и шрифт текстов"));
    // Setting the group's font carries it to all of its children.
    groupBox_2->setFont(small);
    // With 4 rows, the seven pickers fill column 0 with indices 0 to 3 and column 1 with indices 4
    // to 6.
    PairGrid texts{groupBox_2, 4};
    colorpicker = texts.color("label_20", tr("Операции"), "colorpicker");
    colorpicker_2 = texts.color("label_4", tr("Переменные"), "colorpicker_2");
    colorpicker_6 = texts.color("label_15", tr("Автокомментарии"), "colorpicker_6");
    colorpicker_19 = texts.color("label_23", tr("Комментарии"), "colorpicker_19");
    colorpicker_8 = texts.color("label_5", tr("Целые константы"), "colorpicker_8");
    colorpicker_9 = texts.color("label_12", tr("Вещественные константы"), "colorpicker_9");
    colorpicker_7 = texts.color("label_13", tr("Строковые константы"), "colorpicker_7");
    // Slot 7 is column 1, row 3, so the font choice sits beside the last colour, at label y 112
    // and editor y 110.
    makeLabel(groupBox_2, "label_22", tr("Шрифт"), texts.labelAt(7));
    fontComboBox = makeEditor<QFontComboBox>(groupBox_2, "fontComboBox", texts.editorAt(7));
    // Placed one row below the four grid rows, at y 142, and 340 pixels wide so it spans both
    // columns.
    makeLabel(groupBox_2, "label_24", tr("Пример"), QRect(10, 22 + 4 * rowStep, 60, 22));
    lineEdit = makeEditor<QLineEdit>(groupBox_2, "lineEdit", QRect(70, 20 + 4 * rowStep, 340, 24));
    lineEdit->setText(tr("операция переменная комментарий целое вещественное строка "));

    groupBox_3 = makeEditor<QGroupBox>(page_4, "groupBox_3", QRect(0, 185, 421, 245));
    groupBox_3->setTitle(tr("Графические объекты"));
    // With 7 rows, the thirteen pickers use indices 0 to 6 in column 0 and 7 to 12 in column 1;
    // the last is at row 5, label y 172.
    PairGrid shapes{groupBox_3, 7};
    colorpicker_3 = shapes.color("label_6", tr("Скобки операций"), "colorpicker_3");
    colorpicker_4 = shapes.color("label_25", tr("Скобки массивов"), "colorpicker_4");
    colorpicker_20 = shapes.color("label_7", tr("Рамка блока"), "colorpicker_20");
    colorpicker_10 = shapes.color("label_9", tr("Фон текста"), "colorpicker_10");
    colorpicker_11 = shapes.color("label_10", tr("Подсветка текста"), "colorpicker_11");
    colorpicker_12 = shapes.color("label_17", tr("Курсор"), "colorpicker_12");
    colorpicker_5 = shapes.color("label_8", tr("Фантом"), "colorpicker_5");
    colorpicker_14 = shapes.color("label_19", tr("Фон изменения"), "colorpicker_14");
    colorpicker_15 = shapes.color("label_21", tr("Выбранные строки"), "colorpicker_15");
    colorpicker_16 = shapes.color("label_16", tr("Контрольная точка"), "colorpicker_16");
    colorpicker_17 = shapes.color("label_18", tr("К.точка с курсором"), "colorpicker_17");
    colorpicker_18 = shapes.color("label_14", tr("Стрелка остановки"), "colorpicker_18");
    colorpicker_21 = shapes.color("label_26", tr("Закладка"), "colorpicker_21");
    // Only the labels of this group get the small font; its pickers keep the dialog's font.
    for (QLabel* label : groupBox_3->findChildren<QLabel*>())
        label->setFont(small);

    // panel 1: distances and sizes
    page_3 = makePage(stackedWidget, "page_3");
    // The spin box ranges are not set here; setingsdlg sets them when it loads the values.
    leftIndent = spinRow(page_3, 0, "label_3", tr("Отступ слева"), "leftIndent");
    RightMargin = spinRow(page_3, 1, "label_11", tr("Правая граница"), "RightMargin");
    InterLine = spinRow(page_3, 2, "label_28", tr("Расстояние между строками"), "InterLine", true);
    HorSpace = spinRow(page_3, 3, "label_29", tr("Расстояние между именами"), "HorSpace", true);

    // panel 2: other settings
    page = makePage(stackedWidget, "page");
    groupBox = makeEditor<QGroupBox>(page, "groupBox", QRect(0, 0, 421, 100));
    groupBox->setTitle(tr("Формат вещественных чисел"));
    comboBox = makeEditor<QComboBox>(groupBox, "comboBox", QRect(10, 25, 400, 24));
    // Two entries whose index setingsdlg stores as the floating-point style.
    comboBox->addItems({tr("Экспоненциальный - <мантисса>E<порядок>: 1.2304E002 -3.15E0 4E-3"),
                        tr("Нормальный - <целая часть>.<дробная часть>: 123.04 -3.15 0.004")});
    makeLabel(groupBox, "label", tr("Количество знаков после запятой"), QRect(10, 62, 285, 22));
    spinBox = makeEditor<QSpinBox>(groupBox, "spinBox", QRect(305, 60, 90, 24));
    ParsPeriod = checkRow(page, 115, "ParsPeriod", tr("Запятая между параметрами"));
    AutoComments = checkRow(page, 145, "AutoComments", tr("Автокомментирование"));
    AliasOn = checkRow(page, 175, "AliasOn", tr("Псевдонимы в именах операций"));

    // panel 3: console
    page_5 = makePage(stackedWidget, "page_5");
    max_console_lines = spinRow(page_5, 0, "label_31", tr("Количество сообщений в консоли (50..500)"),
                                "max_console_lines");

    // panel 4: shell settings
    page_2 = makePage(stackedWidget, "page_2");
    MRU_max_length = spinRow(page_2, 0, "label_2", tr("Длина списка предыдущих программ (5..50)"), "MRU_max_length");
    makeLabel(page_2, "label_27", tr("Кодировка алфавита"), QRect(10, 52, 285, 22));
    charset_combo = makeEditor<QComboBox>(page_2, "charset_combo", QRect(305, 52, 110, 24));
    // Each name is Latin-1 text and is added as a plain entry.
    for (const char* name : codecNames)
        charset_combo->addItem(QString::fromLatin1(name));
    makeLabel(page_2, "label_30", tr("Перезагружать программу автоматически"), QRect(10, 92, 285, 22));
    check_autoreload = makeEditor<QCheckBox>(page_2, "check_autoreload", QRect(305, 92, 24, 24));
    check_autoreload->setToolTip(
        tr("При создании на диске новой выполнимой программы\nзагружать её вместо текущей"));

    // Heading items with an empty panel only group the items that lead to pages.
    auto* display = treeItem(nullptr, treeWidget, tr("Отображение"), QString());
    auto* programText = treeItem(display, treeWidget, tr("Текст программы"), QString());
    // The text "0" is the status tip that slSwitchPanel turns into stack index 0, the fonts and
    // colours page.
    treeItem(programText, treeWidget, tr("Шрифты и цвета"), "0");
    treeItem(programText, treeWidget, tr("Расстояния и размеры"), "1");
    treeItem(programText, treeWidget, tr("Прочие настройки"), "2");
    treeItem(display, treeWidget, tr("Консоль"), "3");
    treeItem(nullptr, treeWidget, tr("Настройки оболочки"), "4");
    // Opens on the console page; selecting a tree item switches it afterwards.
    stackedWidget->setCurrentIndex(3);
}
