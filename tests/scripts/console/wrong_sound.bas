' A sound is a file name or a memory block.
PLAYSOUND 5, 0
