#pragma once

#include <cstdio>

#include "chunk.h"

// Developer listing of a chunk on the stream, one line per instruction.
void disassemble_chunk(FILE *out, const Chunk *chunk, const char *name);
int disassemble_instruction(FILE *out, const Chunk *chunk, int offset);
