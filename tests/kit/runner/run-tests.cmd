@echo off
rem The window tests of nuvelto on this Windows: starts the runner built for
rem it (x64 on 64-bit Windows, else x86) with every argument given, and
rem exits with its exit code. run-tests.cmd --help lists the options.
setlocal
set "NVT_SET=x86"
if /i "%PROCESSOR_ARCHITECTURE%"=="AMD64" set "NVT_SET=x64"
if /i "%PROCESSOR_ARCHITEW6432%"=="AMD64" set "NVT_SET=x64"
"%~dp0%NVT_SET%\kit_runner.exe" %*
set "NVT_CODE=%ERRORLEVEL%"
rem Started by a double-click (cmd /c with this script and no arguments):
rem keep the window open so that the result can be read.
if "%~1"=="" echo %CMDCMDLINE% | find /i "%~f0" >nul && pause
exit /b %NVT_CODE%
