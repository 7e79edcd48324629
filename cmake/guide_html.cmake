# The user's guide as one HTML page beside its pictures: the body from
# Python-Markdown (tables as tables), in a page of its own with the guide's
# title and a plain style.
#
#   cmake -DMARKDOWN=markdown_py -DGUIDE=docs/guide.md -DOUT=guide.html -P guide_html.cmake
cmake_minimum_required(VERSION 3.25)
execute_process(COMMAND ${MARKDOWN} -x tables -o html -e utf-8 ${GUIDE}
                OUTPUT_VARIABLE body RESULT_VARIABLE failed)
if(failed)
    message(FATAL_ERROR "${MARKDOWN} could not read ${GUIDE}")
endif()
file(STRINGS ${GUIDE} first LIMIT_COUNT 1)
string(REGEX REPLACE "^# *" "" title "${first}")
file(WRITE ${OUT} "<!DOCTYPE html>
<html lang=\"en\">
<head>
<meta charset=\"utf-8\">
<meta name=\"viewport\" content=\"width=device-width, initial-scale=1\">
<title>${title}</title>
<style>
body { max-width: 46em; margin: 2em auto; padding: 0 1em; font-family: sans-serif; line-height: 1.45; }
img { max-width: 100%; image-rendering: pixelated; }
table { border-collapse: collapse; }
th, td { border: 1px solid #999; padding: 0.2em 0.5em; text-align: left; vertical-align: top; }
pre, code { font-family: monospace; }
</style>
</head>
<body>
${body}
</body>
</html>
")
