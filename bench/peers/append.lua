local t = ""
for i = 1, 20000 do
    t = t .. string.char(97 + (i - 1) % 26)
end
local n = 0
for i = 1, #t do
    if t:sub(i, i) == "e" then
        n = n + 1
    end
end
print(#t)
print(n)
