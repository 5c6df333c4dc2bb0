// Cursor movement over the drawn program: along the chain, and up and down.
#include "programitems.h"

namespace {

Gitem* itemOf(OperationCall* o)
{
    return o ? static_cast<Gitem*>(o->item) : nullptr;
}

Gitem* blockAt(BLOCKHEADER* b, int position)
{
    auto* item = b ? static_cast<Giblock*>(b->item) : nullptr;
    if (item)
        item->cursorPosition = position;
    return item;
}

// The statement holding a parameter's operation.
OperationCall* statementOfItem(Gitem* i)
{
    if (i->parameter)
        return statementOf(i->parameter);
    OperationCall* o = i->operation;
    while (o && o->ownerParameter)
        o = o->ownerParameter->owner;
    return o;
}

double middle(Gitem* i)
{
    return int(i->scenePos().x() + i->width() / 2.0);
}

// A block found from a parameter onwards, then outwards through the owner operations.
BLOCKHEADER* blockOnwards(PARHEADER* p)
{
    while (p) {
        if (BLOCKHEADER* b = firstBlockFrom(p))
            return b;
        OperationCall* owner = p->owner;
        p = owner && owner->ownerParameter ? owner->ownerParameter->next : nullptr;
    }
    return nullptr;
}

// The nearest earlier parameter holding a block, backwards through the operation, then outwards.
BLOCKHEADER* blockBackwards(PARHEADER* from)
{
    while (from) {
        OperationCall* o = from->owner;
        BLOCKHEADER* found = nullptr;
        for (PARHEADER* q = o->firstParameter; q && q != from; q = q->next)
            if (q->block)
                found = q->block;
        if (found)
            return found;
        from = o->ownerParameter;
    }
    return nullptr;
}

} // namespace

// Along the chain to the nearest item that is not a line end; with none the
// cursor stays where it is, so it never rests on a line end.
Gitem* previousItem(Gitem* item)
{
    for (Gitem* i = item->previous; i; i = i->previous)
        if (!i->lineEnd)
            return i;
    return item;
}

Gitem* nextItem(Gitem* item)
{
    for (Gitem* i = item->next; i; i = i->next)
        if (!i->lineEnd)
            return i;
    return item;
}

Gitem* itemBelow(Gitem* item)
{
    if (auto* b = dynamic_cast<Giblock*>(item)) {
        BLOCKHEADER* block = b->block;
        if (b->cursorPosition == 2 && !block->hidden)
            return itemOf(block->firstStatement) ? itemOf(block->firstStatement) : item;
        b->cursorPosition = 4;
        PARHEADER* holder = block->ownerParameter;
        if (!holder)
            return item;
        PARHEADER* q = holder->next;
        if (!q)
            return item;
        if (isEndParameter(q)) {
            if (q->item)
                return static_cast<Gitem*>(q->item);
            OperationCall* s = statementOf(holder);
            return s && s->next && itemOf(s->next) ? itemOf(s->next) : item;
        }
        if (q->block)
            return blockAt(q->block, 2);
        if (q->nested && itemOf(q->nested))
            return itemOf(q->nested);
        return q->item ? static_cast<Gitem*>(q->item) : item;
    }
    if (item->operation && isBlockEnd(item->operation)) {
        BLOCKHEADER* block = item->operation->block;
        return block->ownerParameter ? blockAt(block, 4) : item;
    }
    PARHEADER* from = item->parameter ? item->parameter : (item->operation ? item->operation->firstParameter : nullptr);
    if (BLOCKHEADER* b = blockOnwards(from); b && b->item)
        return blockAt(b, 2);
    OperationCall* s = statementOfItem(item);
    OperationCall* next = s ? s->next : nullptr;
    if (!next || !itemOf(next))
        return item;
    if (next->firstParameter == &next->endParameter || next->firstParameter->block || isBlockEnd(next))
        return itemOf(next);
    // along the next statement's line: the first item whose right edge passes the middle
    const double mid = middle(item);
    Gitem* before = nullptr;
    for (Gitem* i = itemOf(next); i && !i->lineEnd; i = i->next) {
        if (i->scenePos().x() + i->width() > mid)
            return i->scenePos().x() >= mid && before ? before : i;
        before = i;
    }
    return before ? before : itemOf(next);
}

Gitem* itemAbove(Gitem* item)
{
    if (auto* b = dynamic_cast<Giblock*>(item)) {
        BLOCKHEADER* block = b->block;
        if (b->cursorPosition == 4 && !block->hidden)
            return itemOf(&block->endRecord) ? itemOf(&block->endRecord) : item;
        b->cursorPosition = 2;
        PARHEADER* holder = block->ownerParameter;
        if (!holder)
            return item;
        PARHEADER* q = previousParameter(holder);
        if (!q)
            return itemOf(holder->owner) ? itemOf(holder->owner) : item;
        if (q->block)
            return blockAt(q->block, 4);
        if (q->nested && itemOf(q->nested))
            return itemOf(q->nested);
        return q->item ? static_cast<Gitem*>(q->item) : item;
    }
    OperationCall* s = statementOfItem(item);
    if (s && s->block && !s->previous && item->operation == s)
        return s->block->ownerParameter ? blockAt(s->block, 2) : item;
    PARHEADER* from = item->parameter ? item->parameter : nullptr;
    if (BLOCKHEADER* b = blockBackwards(from); b && b->item)
        return blockAt(b, 4);
    OperationCall* previous = s ? s->previous : nullptr;
    if (previous) {
        PARHEADER* last = previous->firstParameter;
        while (last != &previous->endParameter && last->next != &previous->endParameter)
            last = last->next;
        if (!previous->endParameter.item && last != &previous->endParameter && last->block && last->block->item)
            return blockAt(last->block, 4);
    }
    // the line before this one: going back from its last item, the first starting at or before the middle
    Gitem* i = item;
    while (i && !i->lineEnd)
        i = i->previous;
    if (!i)
        return item;
    const double mid = middle(item);
    Gitem* lastOfLine = i->previous;
    for (Gitem* j = lastOfLine; j && !j->lineEnd; j = j->previous)
        if (j->scenePos().x() <= mid)
            return j;
    return item;
}
