// The candidates offered at the cursor by choice mode, and the binding of the
// picked or typed text: operations, variables, named literals, new blocks,
// operation calls, constants read from text and new variables.
#include "choicedock.h"
#include "debuggerviews.h"
#include "editplaces.h"
#include "mainwindow.h"
#include "programtext.h"
#include "programview.h"
#include "treeedit.h"

namespace {

// Records keep their drawn item as an untyped pointer; this casts it back to the Gitem it is.
Gitem* itemOf(void* record)
{
    return static_cast<Gitem*>(record);
}

// Labels built here are shown in the choice dock and later compared with the picked text by plain
// equality, so listing and matching must both go through this function.
QString operationLabel(const FUNCDESC* e)
{
    return programWord("QObject", operationDisplayName(e));
}

// Prefers the display name, falls back to the type's own name, and gives an empty word for a null
// type.
QString typeName(const TYPDESC* t)
{
    const char* name = t ? ry_type_display_name(t) : nullptr;
    return programWord("QObject", name ? name : (t ? t->name : ""));
}

// The label is the variable name, "[]" for an array cell, a space, then the type name: a plain
// variable n of a type shown as int gives "n int", an array a gives "a[] int".
QString variableChoiceLabel(VALCELL* v)
{
    QString label = programWord("QObject", RyTree::variableName(v));
    if (v->flags & RY_CELL_ARRAY)
        label += "[]";
    return label + " " + typeName(v->type);
}

// A literal with a second name gets a second label, and applyAtParameter accepts either of them.
QStringList literalLabels(const LITDESC* l)
{
    QStringList labels{programWord("QObject", l->name) + " " + typeName(l->type)};
    if (l->second_name)
        labels << programWord("QObject", l->second_name) + " " + typeName(l->type);
    return labels;
}

// Labels follow the order of the entries, so the dock lists operations in the order the tree
// returned them.
QStringList operationLabels(const std::vector<FUNCDESC*>& entries)
{
    QStringList labels;
    for (const FUNCDESC* e : entries)
        labels << operationLabel(e);
    return labels;
}

// Offered first at places that require the block type; applyAtParameter compares the picked text
// with this same string.
const QString newBlockLabel = QObject::tr("{новый блок}");

// The type the place expects: its required type, str for a place that takes any value.
TYPDESC* expectedType(PARHEADER* p)
{
    if (TYPDESC* t = requiredType(p))
        return t;
    // A type list with exactly one allowed type counts as that type; a list with more than one
    // gives null.
    if (parameterClass(p) == RY_CLASS_TYPE_LIST && allowedTypeCount(p) == 1)
        return allowedTypes(p)[0].type;
    return nullptr;
}

// True only when the previous parameter holds a variable directly, not through a nested call. In a
// declaring operation this gates the offer of literals and operations, and applyAtParameter
// refuses a constant there without it.
bool previousBoundToVariable(PARHEADER* p)
{
    PARHEADER* before = previousParameter(p);
    return before && before->value && !before->nested && isVariableCell(before->value);
}

} // namespace

void MainWindow::fillChoiceList(int mode)
{
    // Without the choice dock there is nothing to fill.
    if (!dock2)
        return;
    dock2->clearChoices();
    Gitem* item = cursorItem();
    OperationCall* op = item ? item->operation : nullptr;
    // Mode 5 offers replacements for the operation at the cursor; a block end or a call without an
    // operation gets an empty list, yet the operations flag is still set.
    if (mode == 5) {
        if (op && !isBlockEnd(op) && op->operation)
            dock2->setChoices(operationLabels(listReplacementOperations(op)));
        dock2->setOperationsFlag(true);
        return;
    }
    // Mode 3 shows one entry inviting a new constant string and nothing else.
    if (mode == 3) {
        dock2->setChoices({tr("\"новая константная строка\"")});
        return;
    }
    PARHEADER* p = item ? item->parameter : nullptr;
    // Mode 4 lists only the operations whose result fits the parameter at the cursor.
    if (mode == 4) {
        if (p)
            dock2->setChoices(operationLabels(listOperations(p)));
        return;
    }
    if (!item) {
        dock2->setOperationsFlag(true);
        return;
    }
    // An operation not held by a parameter is a statement, so the statement operations are
    // offered.
    if (op && !op->ownerParameter) {
        dock2->setChoices(operationLabels(listStatementOperations()));
        dock2->setOperationsFlag(true);
        return;
    }
    dock2->setOperationsFlag(false);
    // Mode 2, an item without a parameter, a bound parameter and the end parameter all leave the
    // list empty with the flag cleared.
    if (mode == 2 || !p || isBound(p) || isEndParameter(p))
        return;
    QStringList labels;
    // Outside a declaring operation the order is the new-block entry, the variables, then literals
    // and operations unless the place must take a variable. In a declaring operation variables are
    // never offered.
    if (!isDeclaring(p->owner)) {
        if (requiredType(p) == ry_type(RY_T_BLOCK))
            labels << newBlockLabel;
        for (VALCELL* v : listVariables(p))
            labels << variableChoiceLabel(v);
        if (!mustBeVariable(p)) {
            for (LITDESC* l : listLiterals(p))
                labels << literalLabels(l);
            labels << operationLabels(listOperations(p));
        }
    } else if (previousBoundToVariable(p)) {
        for (LITDESC* l : listLiterals(p))
            labels << literalLabels(l);
        labels << operationLabels(listOperations(p));
    }
    dock2->setChoices(labels);
}

bool MainWindow::applyChoice(QString text, bool moveOn, int mode)
{
    // Cleared first so the error checks below see only errors raised by this binding.
    ry_state.error_code = 0;
    Gitem* item = cursorItem();
    // No binding while the program runs, and text the program file cannot encode is refused with a
    // warning.
    if (!item || running || refusesUnencodable(text))
        return false;
    // A replacement (mode 5) is offered for any operation, inside an expression too.
    if (item->operation && (!item->operation->ownerParameter || mode == 5))
        return applyAtOperation(text, moveOn, mode);
    // An item that is neither operation nor parameter, such as a block, only gets the text back in
    // the dock.
    if (!item->parameter) {
        dock2->setChoiceText(text, 0);
        return false;
    }
    return applyAtParameter(text, moveOn, mode);
}

bool MainWindow::applyAtOperation(const QString& text, bool moveOn, int mode)
{
    if (text.isEmpty())
        return false;
    OperationCall* op = cursorItem()->operation;
    // The same lists fillChoiceList offered for this mode, so the picked label is found among
    // them.
    const std::vector<FUNCDESC*> candidates =
        mode == 5 ? listReplacementOperations(op) : listStatementOperations();
    OperationCall* added = nullptr;
    for (FUNCDESC* e : candidates) {
        if (operationLabel(e) != text)
            continue;
        // Mode 5 replaces the operation in place, except at a block end where nothing changes;
        // other modes insert a new statement before the cursor statement.
        if (mode == 5 && !isBlockEnd(op)) {
            setOperation(op, e);
        } else if (mode != 5) {
            // The insertion runs between enterUnguarded and leaveUnguarded, which must stay paired
            // around it.
            ry_current_tree->enterUnguarded();
            added = insertStatementBefore(op, e, true);
            ry_current_tree->leaveUnguarded();
        }
        break;
    }
    // Returns true even when no label matched; the view is refreshed and the arrow removed either
    // way.
    if (ry_state.error_code == 0)
        enableSaveActions(true);
    else
        reportError();
    center->removeArrow(true);
    refreshView();
    // Without moveOn the choice list is rebuilt for the same cursor; with it the cursor jumps to
    // the first parameter of the inserted statement, when one was added and drawn.
    if (!moveOn)
        fillChoiceList(0);
    else if (added && added->firstParameter->item)
        moveCursorTo(itemOf(added->firstParameter->item));
    return true;
}

// Refreshes before the move so the step to the right uses the items of the rebuilt drawing.
void MainWindow::finishBinding(bool moveOn)
{
    refreshView();
    if (moveOn)
        slCursorMoveRight();
    focusView();
}

// Tries the bindings in a fixed order: constant text in mode 3, the new-block entry, variables,
// literals, operations (modes 2 and 4 only), a variable name, and last a constant read from the
// text.
bool MainWindow::applyAtParameter(QString text, bool moveOn, int mode)
{
    PARHEADER* p = cursorItem()->parameter;
    // On the end parameter a fresh parameter is added first; if the cursor does not land on a real
    // parameter, nothing is bound.
    if (isEndParameter(p)) {
        addEmptyParameter();
        Gitem* now = cursorItem();
        if (!now || !now->parameter || isEndParameter(now->parameter))
            return false;
        p = now->parameter;
    }
    if (p->item) {
        itemOf(p->item)->inEdit = 1;
        itemOf(p->item)->update();
    }
    // Mode 3 binds the text as a constant of the expected type, or of str when the place accepts
    // it; with neither, bindConstantText returns false.
    if (mode == 3) {
        TYPDESC* t = expectedType(p);
        if (!t && acceptsType(p, ry_type(RY_T_STR)))
            t = ry_type(RY_T_STR);
        return bindConstantText(text, t);
    }
    // The new block is bound only where the block type is required; elsewhere the view is just
    // refreshed and true returned unless an error code is set.
    if (text == newBlockLabel) {
        if (requiredType(p) == ry_type(RY_T_BLOCK))
            bindNewBlock(p);
        if (ry_state.error_code != 0) {
            reportError();
            return false;
        }
        refreshView();
        focusView();
        return true;
    }
    // A trailing "[" asks for an array element. In mode 1 such text skips the existing variables
    // and goes on to declare a new one.
    const bool element = text.endsWith('[');
    if (!(mode == 1 && element)) {
        bool done = false;
        const bool result = applyVariable(p, text, moveOn, mode, done);
        if (done)
            return result;
    }
    if (ry_state.error_code != 0) {
        reportError();
        return false;
    }
    // Each literal is checked against both its labels; if bindLiteral fails the next literal is
    // tried.
    for (LITDESC* l : listLiterals(p)) {
        if (!literalLabels(l).contains(text))
            continue;
        if (bindLiteral(p, l)) {
            refreshView();
            slCursorMoveRight();
            focusView();
            return true;
        }
    }
    if (ry_state.error_code != 0) {
        reportError();
        return false;
    }
    if (mode == 2 || mode == 4) {
        for (FUNCDESC* e : listOperations(p)) {
            if (operationLabel(e) != text)
                continue;
            // The cursor is cleared before the nested call is built, then placed on the call's
            // first real parameter, or on the call itself when it has none.
            moveCursorTo(nullptr);
            OperationCall* call = newNestedOperation(p, e);
            refreshView();
            if (call && !isEndParameter(call->firstParameter) && call->firstParameter->item)
                moveCursorTo(itemOf(call->firstParameter->item));
            else if (call && call->item)
                moveCursorTo(itemOf(call->item));
            clearEditMark();
            center->removeArrow(true);
            center->graphicsView()->setFocus(Qt::OtherFocusReason);
            if (ry_state.error_code != 0) {
                reportError();
                return false;
            }
            return true;
        }
    }
    if (text.isEmpty()) {
        dock2->setChoiceText(text, 0);
        return false;
    }
    // The "[" is dropped before the name check: "a[" is checked and declared as "a".
    const QByteArray name = sourceBytes(element ? text.left(text.size() - 1) : text);
    OperationCall* o = p->owner;
    // An element call whose array sits in a declaring operation counts as declaring too.
    const bool declaring = isDeclaring(o) ||
                           (o->kind == RY_KIND_ELEMENT && o->ownerParameter && isDeclaring(o->ownerParameter->owner));
    // A valid name renames the variable already bound at a declaring place, or declares a new one
    // on an unbound declaring place; anywhere else an error code is set and reported.
    if (checkVariableName(name.constData())) {
        if (declaring && p->value && isVariableCell(p->value)) {
            setVariableName(p->value, name.constData());
            ry_current_tree->touch();
            refreshView();
            return true;
        }
        if (declaring && !isBound(p)) {
            VALCELL* v = declareVariable(p, name.constData(), element);
            if (!v) {
                reportError();
                return false;
            }
            refreshView();
            // For an element declaration the cursor goes to the index, the parameter after the
            // array in the element call.
            if (element && p->nested && p->nested->kind == RY_KIND_ELEMENT) {
                PARHEADER* index = p->nested->firstParameter->next;
                moveCursorTo(itemOf(index->item));
            } else if (moveOn) {
                moveCursorTo(itemOf(p->item));
                slCursorMoveRight();
            }
            focusView();
            return true;
        }
        ry_state.error_code = 16;
        reportError();
        return false;
    }
    // Not a name: the code set by the name check is dropped before trying the text as a constant.
    ry_state.error_code = 0;
    if (declaring) {
        dock2->setLineText(text);
        // In a declaring operation a constant is taken only when the previous parameter already
        // holds a variable; the text stays in the dock line either way.
        if (!previousBoundToVariable(p)) {
            showTimedMessage(tr("Тип параметра еще не определен, привязка невозможна."));
            return false;
        }
    }
    return readAsConstant(p, text, moveOn);
}

// Variables that fit the place, matched by label (a trailing "[" matches the arrays by name).
bool MainWindow::applyVariable(PARHEADER* p, const QString& text, bool moveOn, int, bool& done)
{
    // A label matches exactly, or by prefix for element text: "a[" matches "a[] int".
    const bool element = text.endsWith('[');
    for (VALCELL* v : listVariables(p)) {
        const QString label = variableChoiceLabel(v);
        if (!(label == text || (element && label.startsWith(text))))
            continue;
        // done is set on the first match even when the array check below refuses it, so the caller
        // returns false without trying literals or constants.
        done = true;
        const bool array = (v->flags & RY_CELL_ARRAY) != 0;
        const int use = arrayMode(p);
        // An array is refused when arrayMode gives 0 and no element was asked for, or 2 and an
        // element was asked for.
        if (array && ((use == 0 && !element) || (use == 2 && element)))
            return false;
        // The old binding is removed first, then the cell is assigned directly and the tree marked
        // changed.
        unbindParameter(p);
        p->value = v;
        ry_current_tree->touch();
        if (ry_state.error_code != 0) {
            reportError();
            return false;
        }
        // For element text the binding is turned into an element call and the cursor is put on its
        // index parameter.
        if (element)
            convertToArrayElement(p);
        refreshView();
        if (element && p->nested && p->nested->kind == RY_KIND_ELEMENT)
            moveCursorTo(itemOf(p->nested->firstParameter->next->item));
        else if (moveOn) {
            moveCursorTo(itemOf(p->item));
            slCursorMoveRight();
        }
        focusView();
        return true;
    }
    return false;
}

bool MainWindow::readAsConstant(PARHEADER* p, const QString& text, bool moveOn)
{
    // A place of class none takes no constant at all; the text is put back in the dock.
    if (parameterClass(p) == RY_CLASS_NONE) {
        showTimedMessage(tr("Невозможно вставить параметр данного типа в этом месте."));
        dock2->setChoiceText(text, 0);
        return false;
    }
    if (TYPDESC* t = expectedType(p)) {
        if (t == ry_type(RY_T_STR))
            return bindConstantText(text, ry_type(RY_T_FLOAT));
        if (bindConstantText(text, t))
            return true;
    }
    const QByteArray local = sourceBytes(text);
    // Each attempt clears the error code first, so a failed earlier type leaves no code behind for
    // the later checks.
    auto bindAs = [&](TYPDESC* t) {
        ry_state.error_code = 0;
        return t && bindConstantFromText(p, local.constData(), t) != nullptr;
    };
    // An old constant is removed once before any attempt; a place that must take a variable keeps
    // its binding.
    if (isBound(p) && !mustBeVariable(p))
        unbindParameter(p);
    const uint32_t n = allowedTypeCount(p);
    RyTypeRef* list = allowedTypes(p);
    // The allowed types are tried in list order, then float, int and uint where the place accepts
    // them; the first type that reads the text wins. A match from the list always moves the cursor
    // on, a fallback type only with moveOn.
    for (uint32_t i = 0; list && i < n; ++i) {
        if (bindAs(list[i].type)) {
            finishBinding(true);
            return true;
        }
    }
    for (int index : {RY_T_FLOAT, RY_T_INT, RY_T_UINT}) {
        TYPDESC* t = ry_type(index);
        if (acceptsType(p, t) && bindAs(t)) {
            finishBinding(moveOn);
            return true;
        }
    }
    reportError();
    dock2->setChoiceText(text, 0);
    return false;
}

bool MainWindow::bindConstantText(const QString& text, TYPDESC* type)
{
    Gitem* item = cursorItem();
    PARHEADER* p = item ? item->parameter : nullptr;
    if (!p || !type)
        return false;
    // Empty text binds the type's default constant, never for the block type.
    if (text.isEmpty()) {
        if (type == ry_type(RY_T_BLOCK) || !bindDefaultConstant(p, type))
            return false;
        finishBinding(true);
        return true;
    }
    const QByteArray local = sourceBytes(text);
    QByteArray remembered;
    TYPDESC* rememberedType = nullptr;
    // The old constant's text and type are kept so they can be bound again if the new text does
    // not read.
    if (isBound(p) && !mustBeVariable(p)) {
        if (p->value && !p->nested && !p->block) {
            const char* shown = constantText(p->value);
            remembered = shown ? QByteArray(shown) : QByteArray();
            rememberedType = expectedType(p) ? expectedType(p) : p->value->type;
        }
        unbindParameter(p);
    }
    ry_state.error_code = 0;
    if (bindConstantFromText(p, local.constData(), type)) {
        finishBinding(true);
        return true;
    }
    // On failure the old constant is restored and false returned without reporting an error; only
    // a place with no such constant reports.
    if (rememberedType) {
        bindConstantFromText(p, remembered.constData(), rememberedType);
        refreshView();
        return false;
    }
    reportError();
    return false;
}
