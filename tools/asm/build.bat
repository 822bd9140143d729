@echo off
rem Assembles the player source temp.asm of the current folder into the flat
rem binary temp.bin, with the assembler that sits beside this script.
"%~dp0asm.exe" temp.asm temp.bin
exit /b %errorlevel%
