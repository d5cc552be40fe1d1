-- wrk: valid clear records, each one distinct (thread number and counter make the user id),
-- with the body bytes laid out exactly as the game builds them.
local threads = {}

function setup(thread)
  table.insert(threads, thread)
  thread:set("id", #threads)
end

local counter = 0

request = function()
  counter = counter + 1
  local user = string.format("%08x-0000-4000-8000-%012x", id, counter)
  local body = string.format(
    '{"Level":%d,"UserId":"%s","EntryName":"BNCH","RecordFrame":%d,"InvadeNum":%d,"Version":"1.0.0"}',
    counter % 4 + 1, user, 1000 + counter % 50000, counter % 300)
  return wrk.format("PUT", "/Prod/putClear", nil, body)
end
