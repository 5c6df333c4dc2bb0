// The tree printed as Ry source text.
#include <cerrno>
#include <cstdio>
#include <cstring>
#include <string>

#include "programtree.h"

// Once a write has failed, or while no file is open, this writes nothing, so one failure prints a
// single system error and the rest of that print does nothing; only printProgram clears
// writeError.
void RyTree::put(const char* text)
{
    if (writeError || !printFile)
        return;
    if (std::fputs(text, printFile) < 0) {
        writeError = 1;
        ry_print(std::strerror(errno));
        ry_print("\n");
    }
}

void RyTree::putSpaces(int count)
{
    for (int i = 0; i < count; ++i)
        put(" ");
}

void RyTree::printProgram()
{
    // Clearing the flag first keeps a failure from an earlier print from silencing this one.
    writeError = 0;
    printBlock(root);
}

// The root block (depth 0) prints without braces. A nested block opens on a new line indented
// depth × indentUnit spaces, e.g. depth 2 with unit 4 gives 8 spaces. Depth is raised while its
// statements print, so they sit one unit deeper, and it is restored afterwards.
void RyTree::printBlock(BLOCKHEADER* block)
{
    int d = block->depth;
    if (d) {
        put("\n");
        putSpaces(d * block->indentUnit);
        put("{\n");
    }
    ++block->depth;
    for (OperationCall* s = block->firstStatement; !isBlockEnd(s); s = s->next)
        printOperation(s);
    --block->depth;
    if (d) {
        putSpaces(d * block->indentUnit);
        put("} ");
    }
}

void RyTree::printOperation(OperationCall* operation)
{
    if (isBlockEnd(operation))
        return;
    // A statement starts with its block's indentation. A nested plain operation opens with "( ",
    // which its end parameter later closes with ") ".
    if (operation->block)
        putSpaces(operation->block->depth * operation->block->indentUnit);
    else if (operation->kind == RY_KIND_PLAIN)
        put("( ");
    PARHEADER* p = operation->firstParameter;
    auto printParameter = [this](PARHEADER* q) {
        printComment(q, true);
        printOperand(q);
        printComment(q, false);
    };
    // For an infix operation the first operand prints before the name, e.g. "a + b ;". For an
    // element access it gives "arr[ i ] ". The guard makes an infix operation with no parameters
    // print only its name.
    if (operation->infix && p != &operation->endParameter) {
        printParameter(p);
        p = p->next;
    }
    put(operation->kind == RY_KIND_ELEMENT ? "[" : operationName(operation, true));
    put(" ");
    // The end parameter is visited last on purpose: its printOperand writes the closing ";\n" or
    // ") ".
    for (;; p = p->next) {
        printParameter(p);
        if (p == &operation->endParameter)
            break;
    }
    if (operation->kind == RY_KIND_ELEMENT)
        put("] ");
}

void RyTree::printComment(PARHEADER* parameter, bool before)
{
    const char* text = parameterHelp(parameter, before);
    // an empty text would open a line comment, a backtick would end this one early
    if (!text || !*text || std::strchr(text, '`'))
        return;
    put("`");
    put(text);
    put("` ");
}

// An operand prints as exactly one of these: closing text, a block, a nested operation, "... " for
// an unbound slot, a constant or a variable name.
void RyTree::printOperand(PARHEADER* parameter)
{
    OperationCall* o = parameter->owner;
    if (isEndParameter(parameter)) {
        if (o->kind != RY_KIND_ELEMENT)
            put(o->block ? ";\n" : ") ");
        return;
    }
    if (parameter->block) {
        printBlock(parameter->block);
        return;
    }
    if (parameter->nested) {
        printOperation(parameter->nested);
        return;
    }
    VALCELL* v = parameter->value;
    if (!v) {
        put("... ");
        return;
    }
    if (isConstantCell(v)) {
        // String constants are wrapped in double quotes and other constants print bare. A constant
        // with no text prints as empty quotes or nothing.
        const char* quote = ry_is_str(v) ? "\"" : "";
        const char* text = constantText(v);
        put(quote);
        put(text ? text : "");
        put(quote);
        put(" ");
        return;
    }
    put(variableName(v));
    // The array name of an element access (index 0) gets no trailing space, so it sits directly
    // against "[".
    if (!(o->kind == RY_KIND_ELEMENT && parameter->index == 0))
        put(" ");
}

bool RyTree::saveSource(const char* path)
{
    // written beside the old file and renamed over it, so a failed write keeps the old text
    std::string temporary = std::string(path) + ".tmp";
    FILE* f = std::fopen(temporary.c_str(), "w+");
    if (!f) {
        ry_print(std::strerror(errno));
        ry_print("\n");
        return false;
    }
    printFile = f;
    printProgram();
    printFile = nullptr;
    bool ok = !writeError;
    // The result of fclose is checked because buffered output is only written out when the file
    // closes.
    if (std::fclose(f) != 0 && ok) {
        ok = false;
        ry_print(std::strerror(errno));
        ry_print("\n");
    }
    if (ok && std::rename(temporary.c_str(), path) != 0) {
        ok = false;
        ry_print(std::strerror(errno));
        ry_print("\n");
    }
    // On any failure the temporary file is removed and the target path is left as it was.
    if (!ok)
        std::remove(temporary.c_str());
    return ok;
}

// Prints into an anonymous temporary file and reads it back in 4096-byte chunks. The result is an
// empty string if the file cannot be made, a write failed or the flush failed.
std::string RyTree::printedSource()
{
    std::string text;
    FILE* f = std::tmpfile();
    if (!f) {
        ry_print(std::strerror(errno));
        ry_print("\n");
        return text;
    }
    printFile = f;
    printProgram();
    printFile = nullptr;
    if (!writeError && std::fflush(f) == 0) {
        std::rewind(f);
        char buffer[4096];
        for (size_t n; (n = std::fread(buffer, 1, sizeof buffer, f)) > 0;)
            text.append(buffer, n);
    }
    std::fclose(f);
    return text;
}
