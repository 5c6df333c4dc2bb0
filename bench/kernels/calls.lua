-- Call-heavy loop: a function called with two arguments 10000000 times.
local total = 0
local function add(a, b)
  total = total + ((a + b) % 256)
end
for i = 0, 10000000 - 1 do add(i, 3) end
print("result " .. total)
