# Writes the manual page from the text of `velmarin --help`, so the two never
# differ. cmake -DVELMARIN=program -DOUT=file -P make_man.cmake
execute_process(COMMAND ${VELMARIN} --help OUTPUT_VARIABLE help RESULT_VARIABLE rc)
if(NOT rc EQUAL 0)
	message(FATAL_ERROR "velmarin --help failed: ${rc}")
endif()
# roff: a backslash is \e; a line that begins with a dot or an apostrophe gets \&.
string(REPLACE "\\" "\\e" help "${help}")
string(REGEX REPLACE "(^|\n)([.'])" "\\1\\\\&\\2" help "${help}")
string(REGEX REPLACE "\n$" "" help "${help}")
string(FIND "${help}" "\n" first)
string(SUBSTRING "${help}" 0 ${first} synopsis)
string(SUBSTRING "${help}" ${first} -1 rest)
string(REGEX REPLACE "^\n" "" rest "${rest}")
string(REGEX REPLACE "^Usage: " "" synopsis "${synopsis}")
file(WRITE ${OUT}.new ".TH VELMARIN 6 \"\" \"velmarin\" \"Games\"
.SH NAME
velmarin \\- plays a visual-novel game from its folder
.SH SYNOPSIS
.nf
${synopsis}
.fi
.SH DESCRIPTION
.nf
${rest}
.fi
.SH FILES
.TP
\\fI$XDG_CONFIG_HOME/velmarin/\\fR (\\fI~/.config/velmarin/\\fR)
the window size and position last chosen for each game
.TP
\\fI$XDG_PICTURES_DIR/velmarin/\\fR (\\fI~/Pictures/velmarin/\\fR)
screenshots taken with F12 or Print Screen
.TP
\\fI$XDG_DATA_HOME/velmarin/GAME/\\fR (\\fI~/.local/share/velmarin/GAME/\\fR)
saves, when the game folder cannot be written
")
file(RENAME ${OUT}.new ${OUT})
