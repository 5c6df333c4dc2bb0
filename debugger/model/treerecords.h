// Making, linking and freeing tree records (memory only: no engine cell is touched).
#pragma once

#include "programtree.h"

// A new parameter inserted before `before` in its owner's list (indices and count follow).
PARHEADER* insertParameterBefore(PARHEADER* before);
PARHEADER* appendParameter(OperationCall* operation);
// Takes a parameter out of its owner's list (indices and count follow); does not free it.
void unlinkParameter(PARHEADER* parameter);
// Links a statement before `before` in before's block.
void linkStatementBefore(OperationCall* statement, OperationCall* before);
void unlinkStatement(OperationCall* statement);
// The parameter at position i, or the end parameter.
PARHEADER* parameterAt(OperationCall* operation, int32_t i);

void freeParameter(PARHEADER* parameter);
void freeOperation(OperationCall* operation);
void freeBlock(BLOCKHEADER* block);

// Builds the tree of the program on the code page (the walk).
void walkProgram(RyTree& tree);
