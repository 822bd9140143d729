#!/bin/sh
# Assembles the player source temp.asm of the current folder into the flat
# binary temp.bin, with the assembler that sits beside this script.
exec "$(dirname "$0")/asm" temp.asm temp.bin
