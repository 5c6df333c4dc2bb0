/*
 * Turns a program tree into a single line of text, so that two trees can be compared as strings.
 * dumpBlock writes a block's depth and then each statement through dumpOperation, and
 * dumpOperation calls back into dumpBlock for block parameters and into itself for nested
 * operations. For example, a kind-3 infix operation whose parameters are an empty slot and a
 * depth-1 block prints as its name followed by <3i>(..., {1:...}).
 */
#include "treedump.h"

#include "parameterrules.h"

namespace {

// Declared ahead because it and dumpOperation call each other.
void dumpBlock(BLOCKHEADER* b, std::string& out);

void dumpOperation(OperationCall* o, std::string& out)
{
    out += operationName(o, false);
    out += "<" + std::to_string(o->kind) + (o->infix ? "i" : "") + (o->breakpoint ? "b" : "") + ">(";
    // Parameters form a list ended by the operation's own endParameter member, not by null.
    for (PARHEADER* p = o->firstParameter; p != &o->endParameter; p = p->next) {
        if (p->nested) {
            dumpOperation(p->nested, out);
        } else if (p->block) {
            dumpBlock(p->block, out);
        } else if (!p->value) {
            out += "...";
        } else if (isConstantCell(p->value)) {
            const char* text = constantText(p->value);
            out += std::string(p->value->type->name) + "'" + (text ? text : "?") + "'";
        } else {
            // Variables print with a leading $, their type (or "none"), and [] when flagged as
            // arrays.
            out += std::string("$") + RyTree::variableName(p->value) + ":" +
                   (p->value->type ? p->value->type->name : "none") + ((p->value->flags & RY_CELL_ARRAY) ? "[]" : "");
        }
        out += p->next != &o->endParameter ? ", " : "";
    }
    out += ")";
}

void dumpBlock(BLOCKHEADER* b, std::string& out)
{
    out += "{" + std::to_string(b->depth) + ":";
    // Statements run until isBlockEnd, and each one is followed by "; ".
    for (OperationCall* s = b->firstStatement; !isBlockEnd(s); s = s->next) {
        dumpOperation(s, out);
        out += "; ";
    }
    out += "}";
}

} // namespace

std::string dumpTree(RyTree& tree)
{
    std::string out;
    dumpBlock(tree.root, out);
    return out;
}
