// The debugger's program tree: a loaded Ry program as operation, parameter
// and block records, built from the engine's code page and turned back into
// engine code before every run and save. Plain C++ over the engine's
// debugger build; one tree is current per module.
#pragma once

#include <cstdint>
#include <cstdio>
#include <string>
#include <unordered_map>

#include "ry/engine.h"

struct PARHEADER;
struct BLOCKHEADER;
struct OperationCall;

// Kinds of an OperationCall.
enum : int32_t { RY_KIND_PLAIN = 0, RY_KIND_DECLARATION = 2, RY_KIND_ELEMENT = 4 };

// Error codes of tree operations beyond the engine's message table.
enum : int { RY_DBG_NOTHING_HERE = 82, RY_DBG_NO_MEMORY = 83, RY_DBG_OTHER = 84 };

// An engine error code for a file that cannot be opened.
constexpr int RY_ERROR_OPEN_FILE = 78;

struct PARHEADER {
    void* item = nullptr;
    PARHEADER* next = nullptr;
    VALCELL* value = nullptr;
    VALCELL* conversionCell = nullptr;
    BLOCKHEADER* block = nullptr;
    OperationCall* owner = nullptr;
    OperationCall* nested = nullptr;
    RyWord* patchAddress = nullptr;
    int32_t index = 0;
};

struct OperationCall {
    uint8_t infix = 0;
    void* item = nullptr;
    uint8_t selected = 0;
    PARHEADER endParameter;
    FUNCDESC* operation = nullptr;
    OperationCall* previous = nullptr;
    OperationCall* next = nullptr;
    PARHEADER* firstParameter = nullptr;
    PARHEADER* ownerParameter = nullptr;
    int32_t parameterCount = 0;
    int32_t kind = RY_KIND_PLAIN;
    BLOCKHEADER* block = nullptr;
    uint8_t breakpoint = 0;
    uint8_t copy = 0;
    OPERHEADER* codeRecord = nullptr;

    OperationCall()
    {
        endParameter.owner = this;
        firstParameter = &endParameter;
    }
    OperationCall(const OperationCall&) = delete;
    OperationCall& operator=(const OperationCall&) = delete;
};

struct BLOCKHEADER {
    int32_t indentUnit = 4;
    void* item = nullptr;
    int32_t depth = 0;
    OperationCall endRecord;
    OperationCall* firstStatement = nullptr;
    PARHEADER* ownerParameter = nullptr;
    uint8_t hidden = 0;

    BLOCKHEADER()
    {
        endRecord.block = this;
        firstStatement = &endRecord;
    }
    BLOCKHEADER(const BLOCKHEADER&) = delete;
    BLOCKHEADER& operator=(const BLOCKHEADER&) = delete;
};

class RyTree {
public:
    BLOCKHEADER* root = nullptr;
    BLOCKHEADER* cursorBlock = nullptr;
    OperationCall* cursorOperation = nullptr;
    PARHEADER* cursorParameter = nullptr;
    BLOCKHEADER* clipboardBlock = nullptr;
    OperationCall* clipboardOperation = nullptr;
    PARHEADER* clipboardParameter = nullptr;
    uint8_t compiled = 0;
    uint8_t unbound = 0;
    uint8_t modified = 0;
    FILE* printFile = nullptr;
    uint8_t checks = 0;
    int32_t nesting = 0;
    int32_t selection = 0;
    uint8_t writeError = 0;

    // Builds the engine environment and the tree from a .ry source (compiled
    // and saved first) or a .cp program; null gives an empty program. The
    // engine's error slot tells whether loading failed.
    RyTree(const char* programPath, const char* helpPath);
    virtual ~RyTree();
    virtual void printProgram();
    virtual void printComment(PARHEADER* parameter, bool before);
    virtual void printBlock(BLOCKHEADER* block);
    virtual void printOperation(OperationCall* operation);
    virtual void printOperand(PARHEADER* parameter);

    RyTree(const RyTree&) = delete;
    RyTree& operator=(const RyTree&) = delete;

    bool environmentReady() const { return environment; }
    // True when loading or compiling failed; the engine's error slot holds the code.
    bool loadFailed() const { return failed; }

    bool compile();
    bool run();
    bool saveProgram(const char* path);
    bool saveSource(const char* path);
    // The program as saveSource would write it; empty when it cannot be printed.
    std::string printedSource();
    int32_t selectionCount() const { return selection; }

    // The 32-bit use word of a cell, kept beside the engine's 24-byte cell.
    uint32_t& cellWord(VALCELL* cell) { return words[cell]; }
    uint32_t cellWordOf(VALCELL* cell) const
    {
        auto it = words.find(cell);
        return it == words.end() ? 0 : it->second;
    }
    void forgetCellWord(VALCELL* cell) { words.erase(cell); }

    static char* variableName(VALCELL* cell);

    // Unguarded sections: checks are off while the nesting counter is above 0.
    void enterUnguarded();
    void leaveUnguarded();

    // Set by every edit: modified on, compiled off.
    void touch()
    {
        modified = 1;
        compiled = 0;
    }

    // The float text format applied after every tree build (and now).
    static void setFloatStyle(int precision, int notation);

    // Copy and paste, selection (program edit operations).
    bool copy();
    bool paste();
    void clearClipboard();
    OperationCall* cursorStatement();
    OperationCall* selectNext();
    OperationCall* selectPrevious();
    OperationCall* unselect();

private:
    friend class TreeWalker;
    friend class CodeGenerator;
    void makeEmptyProgram();
    void generate(bool withBreakpoints);
    // Generation that leaves the cursor as it was, except on the failing record.
    bool generateKeepingCursor(bool withBreakpoints);
    bool writeProgram(const char* path);
    void put(const char* text);
    void putSpaces(int count);

    std::unordered_map<VALCELL*, uint32_t> words;
    bool environment = false;
    bool failed = false;
    bool breakpointsInCode = true;
};

// The tree the model operations act on.
extern RyTree* ry_current_tree;

// Model queries.
bool isBlockEnd(const OperationCall* operation);
OperationCall* statementOf(PARHEADER* parameter);
OperationCall* nestedOperation(PARHEADER* parameter);
VALCELL* parameterValue(PARHEADER* parameter);
PARHEADER* previousParameter(PARHEADER* parameter);
const char* operationName(const OperationCall* operation, bool display);
const char* operationDisplayName(const FUNCDESC* entry);
const char* operationDescription(const OperationCall* operation);
TYPDESC* declaredType(const OperationCall* operation);
TYPDESC* resultType(OperationCall* operation);
TYPDESC* valueType(PARHEADER* parameter);
int typeIndex(const TYPDESC* type);
void setVariableName(VALCELL* cell, const char* text);
// Source text of a constant; null when its type has none. The text lives
// until the next call.
const char* constantText(VALCELL* cell);
BLOCKHEADER* firstBlockFrom(PARHEADER* parameter);
// The help text shown before (display name) or after (description) a
// parameter, by the entry's count kind; null when there is none.
const char* parameterHelp(PARHEADER* parameter, bool before);

// Pool helpers shared by the model files.
bool isConstantCell(const VALCELL* cell);
bool isVariableCell(const VALCELL* cell);
bool isResultCell(const VALCELL* cell);
bool isBlockConstant(const VALCELL* cell);
uint32_t variableIndex(const VALCELL* cell);
bool isEndParameter(const PARHEADER* parameter);
