// Places in the program tree as the editor speaks of them: bound parameters,
// followers, declaring operations, the statement around an operation.
#pragma once

#include "parameterrules.h"
#include "programtree.h"

// A parameter holding a value, a nested operation or a block.
inline bool isBound(const PARHEADER* p)
{
    return p && (p->value || p->nested || p->block);
}

// The parameter before which a follower of the place is inserted.
inline PARHEADER* followerOf(PARHEADER* place)
{
    return isEndParameter(place) ? place : place->next;
}

// Whether a further parameter may follow the place.
inline bool admitsFollower(PARHEADER* place)
{
    return place && place->owner && canAddParameter(followerOf(place));
}

// A statement whose entry declares variables of its return type.
inline bool isDeclaring(const OperationCall* o)
{
    return o && !o->ownerParameter && o->kind != RY_KIND_ELEMENT && o->operation &&
           (o->operation->flags & RY_OP_TYPE) && o->operation->return_type.type;
}

// The statement holding an operation (the operation itself at statement level).
inline OperationCall* statementContaining(OperationCall* o)
{
    while (o && o->ownerParameter)
        o = o->ownerParameter->owner;
    return o;
}

// Whether the block holds the operation at any depth.
inline bool blockEncloses(BLOCKHEADER* block, OperationCall* o)
{
    for (OperationCall* s = statementContaining(o); s && s->block;) {
        if (s->block == block)
            return true;
        PARHEADER* owner = s->block->ownerParameter;
        s = owner ? statementContaining(owner->owner) : nullptr;
    }
    return false;
}
