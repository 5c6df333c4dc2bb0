// The type-checked edit operations on the program tree: candidate lists,
// structure edits, variables and constants, searches. Failures leave a code
// in the engine's error slot (the engine's codes, 82 and 83).
#pragma once

#include <string>
#include <vector>

#include "parameterrules.h"
#include "programtree.h"

// Candidate lists.
std::vector<FUNCDESC*> listStatementOperations();
std::vector<FUNCDESC*> listOperations(PARHEADER* parameter);
std::vector<FUNCDESC*> listReplacementOperations(OperationCall* operation);
std::vector<TYPDESC*> listTypes(PARHEADER* parameter);
std::vector<VALCELL*> listConstants(PARHEADER* parameter);
std::vector<LITDESC*> listLiterals(PARHEADER* parameter);
std::vector<VALCELL*> listVariables(PARHEADER* parameter);

// Structure edits.
PARHEADER* addParameterBefore(PARHEADER* parameter);
void addParameters(OperationCall* operation, int n);
OperationCall* insertStatementBefore(OperationCall* statement, FUNCDESC* entry, bool withParameters);
OperationCall* newNestedOperation(PARHEADER* parameter, FUNCDESC* entry);
OperationCall* makeArrayElement(OperationCall* access, VALCELL* cell, PARHEADER* parameter);
OperationCall* convertToArrayElement(PARHEADER* parameter);
void setOperation(OperationCall* operation, FUNCDESC* entry);
void unbindParameter(PARHEADER* parameter);
// True when the parameter left its list (the caller frees it).
bool deleteParameter(PARHEADER* parameter);
// The caller frees the operation (unless it was a block's end record).
void deleteOperation(OperationCall* operation);
void deleteBlock(BLOCKHEADER* block);

// Variables and constants.
bool checkVariableName(const char* text);
std::string uniqueVariableName(const char* base);
VALCELL* newVariable(const char* name, TYPDESC* type, bool array);
VALCELL* declareVariable(PARHEADER* parameter, const char* name, bool array);
VALCELL* bindConstant(PARHEADER* parameter, VALCELL* model, TYPDESC* type);
VALCELL* bindDefaultConstant(PARHEADER* parameter, TYPDESC* type);
VALCELL* bindLiteral(PARHEADER* parameter, LITDESC* literal);
VALCELL* bindNewBlock(PARHEADER* parameter);
VALCELL* bindConstantFromText(PARHEADER* parameter, const char* text, TYPDESC* type);
bool setValueFromText(const char* text, VALCELL* cell);
VALCELL* duplicateCell(PARHEADER* parameter);

// The name of a program variable, or of a clipboard copy's private variable cell.
const char* cellName(VALCELL* cell);
// A clipboard copy's own cell: a duplicated constant or a private variable.
bool isPrivateCell(const VALCELL* cell);

// Searches.
VALCELL* findDeclaredVariable(OperationCall* operation, const char* name);
VALCELL* findVariableByName(PARHEADER* parameter, const char* name, bool outward);
PARHEADER* findUnbound(PARHEADER* start, bool backwards);

// Copy and paste steps.
PARHEADER* copyParameter(PARHEADER* parameter, OperationCall* into);
bool copyParameters(OperationCall* from, OperationCall* to);
OperationCall* copyNestedOperation(OperationCall* operation);
OperationCall* copyOperation(OperationCall* operation);
OperationCall* copyStatementInto(OperationCall* statement, BLOCKHEADER* block);
BLOCKHEADER* copyBlock(BLOCKHEADER* block);
BLOCKHEADER* copySelection(BLOCKHEADER* block, OperationCall* cursor, int32_t count);
bool pasteParameter(PARHEADER* target, PARHEADER* copy);
bool pasteParameters(OperationCall* copy, OperationCall* target);
OperationCall* pasteNestedOperation(OperationCall* copy, PARHEADER* target);
OperationCall* pasteStatementBefore(OperationCall* copy, OperationCall* statement);
bool pasteStatements(BLOCKHEADER* copy, OperationCall* statement);
bool pasteBlock(BLOCKHEADER* copy, PARHEADER* target);
