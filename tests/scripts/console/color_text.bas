' Colours are numbers.
COLOR "red"
