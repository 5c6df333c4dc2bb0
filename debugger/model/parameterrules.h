// What each parameter of an operation may hold: classes, types, variables,
// arrays, and whether parameters may be added or removed.
#pragma once

#include "programtree.h"

enum ParameterClass : int { RY_CLASS_NONE = 0, RY_CLASS_ONE_TYPE = 1, RY_CLASS_ANY = 2, RY_CLASS_TYPE_LIST = 3 };

enum ParameterContent : int {
    RY_CONTENT_EMPTY = 0,
    RY_CONTENT_VARIABLE = 1,
    RY_CONTENT_CONSTANT = 2,
    RY_CONTENT_ELEMENT = 4,
    RY_CONTENT_NESTED = 5,
    RY_CONTENT_TEXT = 6,
    RY_CONTENT_BLOCK = 7,
    RY_CONTENT_ARRAY = 8,
};

int32_t maxParameters(OperationCall* operation);
int parameterClass(PARHEADER* parameter);
TYPDESC* requiredType(PARHEADER* parameter);
RyTypeRef* allowedTypes(PARHEADER* parameter);
uint32_t allowedTypeCount(PARHEADER* parameter);
bool acceptsType(PARHEADER* parameter, TYPDESC* type);
bool mustBeVariable(PARHEADER* parameter);
int arrayMode(PARHEADER* parameter);
bool canAddParameter(PARHEADER* parameter);
bool canDeleteParameter(PARHEADER* parameter);
int parameterContent(PARHEADER* parameter);
