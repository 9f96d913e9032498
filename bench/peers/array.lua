local a = {}
local s = 0
for r = 1, 10 do
    for i = 1, 100000 do
        a[i] = i + r
    end
    for i = 1, 100000 do
        s = s + a[i]
    end
end
print(s)
