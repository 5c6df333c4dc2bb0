-- Integer loop with the remainder: the sum of i % 7 for i from 0 below 50000000.
local s = 0
for i = 0, 50000000 - 1 do
  s = s + i % 7
end
print("result " .. s)
