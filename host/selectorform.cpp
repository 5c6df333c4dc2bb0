/*
 * Builds the shared form of the path and file selectors on a given widget: a 282 by 28 selector
 * holding a child widget of fixed geometry, laid out as a "..." button at most 32 pixels wide
 * followed by a line edit. Texts are translated in the context named by the object name passed in,
 * so each selector kind keeps its own translations. The selector's on_-named slots are connected
 * last, once the children carry their object names.
 */
#include "selectorform.h"

#include <QCoreApplication>

void SelectorForm::setupForm(QWidget *selector, const char *objectName, const char *buttonTip)
{
    // A name already set on the selector is kept; only the translation context uses the name
    // passed in.
    if (selector->objectName().isEmpty())
        selector->setObjectName(QLatin1String(objectName));
    const char *context = objectName;
    selector->resize(282, 28);
    QSizePolicy policy(QSizePolicy::Expanding, QSizePolicy::Expanding);
    selector->setSizePolicy(policy);
    selector->setSizeIncrement(1, 0);
    selector->setWindowTitle(QCoreApplication::translate(context, "Form"));
    selector->setToolTip(QCoreApplication::translate(context, "Кнопки"));

    // No layout on the selector itself: the child keeps its size.
    layoutWidget = new QWidget(selector);
    layoutWidget->setObjectName(QStringLiteral("layoutWidget"));
    layoutWidget->setGeometry(QRect(0, 0, 281, 30));
    horizontalLayout = new QHBoxLayout(layoutWidget);
    horizontalLayout->setObjectName(QStringLiteral("horizontalLayout"));
    horizontalLayout->setContentsMargins(0, 0, 0, 0);

    pushButton = new QPushButton(layoutWidget);
    pushButton->setObjectName(QStringLiteral("pushButton"));
    pushButton->setMinimumSize(32, 0);
    pushButton->setMaximumSize(32, 32);
    pushButton->setText(QStringLiteral("..."));
    pushButton->setToolTip(QCoreApplication::translate(context, buttonTip));
    horizontalLayout->addWidget(pushButton);

    lineEdit = new QLineEdit(layoutWidget);
    lineEdit->setObjectName(QStringLiteral("lineEdit"));
    horizontalLayout->addWidget(lineEdit);

    // Matches slots such as on_pushButton_clicked on the selector against the child names set
    // above, so it must run after they are assigned.
    QMetaObject::connectSlotsByName(selector);
}
