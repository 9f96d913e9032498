local c = 0
for i = 1, 1500 do
    for j = 1, 1500 do
        if (i * j) % 7 == 3 then
            c = c + 1
        end
    end
end
print(c)
