# Start-up to the main menu and out: the title picture, any key, the menu,
# Escape highlighting End Program, and 6 ending the program.
snap title
key Enter
snap menu
key Esc
snap escape
key 6
snap end
