/*
 * Keeps the tree's linked records consistent. Each operation's parameters form a singly linked
 * list that ends at the operation's own endParameter. Each block's statements form a doubly linked
 * list that ends at the block's own endRecord. Every insertion or removal of a parameter renumbers
 * the list, so index and parameterCount always match position. The free functions release a record
 * together with everything nested under it, and they stop at the embedded end records, which
 * belong to their owner.
 */
#include "treerecords.h"

namespace {

// For example, three parameters get indices 0, 1 and 2, and both parameterCount and the end
// parameter's index become 3.
void renumber(OperationCall* o)
{
    int32_t i = 0;
    for (PARHEADER* p = o->firstParameter; p != &o->endParameter; p = p->next)
        p->index = i++;
    o->parameterCount = i;
    o->endParameter.index = i;
}

} // namespace

// `before` must be in its owner's list. The predecessor is found by walking from the first
// parameter, so the cost grows with the list length.
PARHEADER* insertParameterBefore(PARHEADER* before)
{
    OperationCall* o = before->owner;
    auto* p = new PARHEADER;
    p->owner = o;
    p->next = before;
    if (o->firstParameter == before) {
        o->firstParameter = p;
    } else {
        PARHEADER* q = o->firstParameter;
        while (q->next != before)
            q = q->next;
        q->next = p;
    }
    renumber(o);
    return p;
}

PARHEADER* appendParameter(OperationCall* operation)
{
    return insertParameterBefore(&operation->endParameter);
}

// The end parameter, a parameter with no owner and one not found in its owner's list are all left
// untouched.
void unlinkParameter(PARHEADER* parameter)
{
    OperationCall* o = parameter->owner;
    if (!o || parameter == &o->endParameter)
        return;
    if (o->firstParameter == parameter) {
        o->firstParameter = parameter->next;
    } else {
        PARHEADER* q = o->firstParameter;
        while (q && q->next != parameter)
            q = q->next;
        if (!q)
            return;
        q->next = parameter->next;
    }
    parameter->next = nullptr;
    renumber(o);
}

// `before` must already be in a block. Passing a block's endRecord appends the statement to that
// block.
void linkStatementBefore(OperationCall* statement, OperationCall* before)
{
    BLOCKHEADER* b = before->block;
    statement->block = b;
    statement->next = before;
    statement->previous = before->previous;
    if (before->previous)
        before->previous->next = statement;
    else
        b->firstStatement = statement;
    before->previous = statement;
}

void unlinkStatement(OperationCall* statement)
{
    BLOCKHEADER* b = statement->block;
    // An end record (no next) and a statement in no block are left in place.
    if (!b || !statement->next)
        return;
    if (statement->previous)
        statement->previous->next = statement->next;
    else
        b->firstStatement = statement->next;
    statement->next->previous = statement->previous;
    statement->previous = statement->next = nullptr;
    statement->block = nullptr;
}

// An index past the last parameter stops at the end parameter: with 3 parameters, i = 5 returns
// endParameter. A negative i returns the first parameter.
PARHEADER* parameterAt(OperationCall* operation, int32_t i)
{
    PARHEADER* p = operation->firstParameter;
    while (i-- > 0 && p != &operation->endParameter)
        p = p->next;
    return p;
}

// The parameter is not unlinked here, so callers take it out of its list first.
void freeParameter(PARHEADER* parameter)
{
    if (!parameter)
        return;
    freeOperation(parameter->nested);
    freeBlock(parameter->block);
    delete parameter;
}

void freeOperation(OperationCall* operation)
{
    if (!operation)
        return;
    PARHEADER* p = operation->firstParameter;
    while (p != &operation->endParameter) {
        PARHEADER* next = p->next;
        freeParameter(p);
        p = next;
    }
    delete operation;
}

void freeBlock(BLOCKHEADER* block)
{
    if (!block)
        return;
    OperationCall* s = block->firstStatement;
    while (s && s != &block->endRecord) {
        OperationCall* next = s->next;
        freeOperation(s);
        s = next;
    }
    delete block;
}
