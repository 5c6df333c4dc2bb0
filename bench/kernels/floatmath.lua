-- Float loop: the sum of sin(x), sqrt(x) and x / 3 for x = i / 1000000, i below 5000000.
local s = 0.0
for i = 0, 5000000 - 1 do
  local x = i / 1000000
  s = s + math.sin(x)
  s = s + math.sqrt(x)
  s = s + x / 3
end
print("result " .. math.floor(s))
